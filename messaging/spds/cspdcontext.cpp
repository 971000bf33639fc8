#include "messaging/spds/cspdcontext.h"

#include "frame/ossi/ossiassert.h"
#include "messaging/spds/cprotokollport.h"
#include "messaging/spds/cspdreceiver.h"

namespace SPDS {

using Lock = std::lock_guard<std::recursive_mutex>;

CSpdContext::~CSpdContext()
{
    detachAllPorts();
}

void CSpdContext::setReceiverAndSender(CSpdReceiver* receiver, CSpdSender* sender)
{
    Lock lock(mutex_);
    receiver_ = receiver;
    sender_ = sender;
}

void CSpdContext::detachAllPorts()
{
    Lock lock(mutex_);
    for (auto& [id, port] : ports_) {
        (void)id;
        if (receiver_ != nullptr)
            receiver_->removePort(*port);
        port->detachFromLink();
    }
    ports_.clear();
}

void CSpdContext::addPortRange(std::uint8_t high, std::uint8_t low)
{
    Lock lock(mutex_);
    ranges_.emplace_back(high, low);
}

bool CSpdContext::acceptsPort(std::uint8_t portId) const
{
    Lock lock(mutex_);
    for (const auto& [high, low] : ranges_) {
        if (low <= portId && portId <= high)
            return true;
    }
    return false;
}

std::vector<std::uint8_t> CSpdContext::getOpenPortIds() const
{
    Lock lock(mutex_);
    std::vector<std::uint8_t> ids;
    for (const auto& entry : ports_)
        ids.push_back(entry.first);
    return ids;
}

bool CSpdContext::isPortOpen(std::uint8_t portId) const
{
    Lock lock(mutex_);
    return ports_.count(portId) != 0;
}

std::unique_ptr<CProtokollPort> CSpdContext::openPort(std::uint8_t portId, SPDI::IProtokollCB* callback)
{
    Lock lock(mutex_);
    if (callback == nullptr || receiver_ == nullptr || sender_ == nullptr) {
        ZEL_ASSERT(false);
        return nullptr;
    }
    if (!acceptsPort(portId))
        return nullptr;
    if (ports_.count(portId) != 0) {
        ZEL_ASSERT(false);
        return nullptr;
    }
    auto port = std::make_unique<CProtokollPort>(portId, callback, sender_, this);
    ports_[portId] = port.get();
    receiver_->addPort(*port);
    return port;
}

void CSpdContext::closePort(CProtokollPort& port)
{
    Lock lock(mutex_);
    auto it = ports_.find(port.getPortId());
    if (it == ports_.end() || it->second != &port) {
        ZEL_ASSERT(false);
        return;
    }
    if (receiver_ != nullptr)
        receiver_->removePort(port);
    ports_.erase(it);
    port.detachFromLink();
}

} // namespace SPDS
