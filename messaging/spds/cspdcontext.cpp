#include "messaging/spds/cspdcontext.h"

#include "frame/ossi/ossiassert.h"
#include "messaging/spds/cprotokollport.h"
#include "messaging/spds/cspdreceiver.h"
#include "messaging/spds/cspdsender.h"

namespace SPDS {

using Lock = std::lock_guard<std::recursive_mutex>;

CSpdContext::~CSpdContext() { detachAllPorts(); }

void CSpdContext::setReceiverAndSender(CSpdReceiver* receiver, CSpdSender* sender)
{
    Lock lock(mMutex);
    mReceiver = receiver;
    mSender = sender;
}

void CSpdContext::detachAllPorts()
{
    Lock lock(mMutex);
    for (auto& [id, port] : mPorts) {
        (void)id;
        if (mReceiver != nullptr)
            mReceiver->removePort(*port);
        port->detachFromLink();
    }
    mPorts.clear();
}

void CSpdContext::addPortRange(std::uint8_t high, std::uint8_t low)
{
    Lock lock(mMutex);
    mRanges.emplace_back(high, low);
}

bool CSpdContext::acceptsPort(std::uint8_t portId) const
{
    Lock lock(mMutex);
    for (const auto& [high, low] : mRanges) {
        if (low <= portId && portId <= high)
            return true;
    }
    return false;
}

std::vector<std::uint8_t> CSpdContext::getOpenPortIds() const
{
    Lock lock(mMutex);
    std::vector<std::uint8_t> ids;
    for (const auto& entry : mPorts)
        ids.push_back(entry.first);
    return ids;
}

bool CSpdContext::isPortOpen(std::uint8_t portId) const
{
    Lock lock(mMutex);
    return mPorts.count(portId) != 0;
}

std::unique_ptr<CProtokollPort> CSpdContext::openPort(std::uint8_t portId, SPDI::IProtokollCB* callback)
{
    Lock lock(mMutex);
    if (callback == nullptr || mReceiver == nullptr || mSender == nullptr) {
        ZEL_ASSERT(false);
        return nullptr;
    }
    if (!acceptsPort(portId))
        return nullptr;
    if (mPorts.count(portId) != 0) {
        ZEL_ASSERT(false);
        return nullptr;
    }
    auto port = std::make_unique<CProtokollPort>(portId, callback, mSender, this);
    mPorts[portId] = port.get();
    mReceiver->addPort(*port);
    return port;
}

void CSpdContext::closePort(CProtokollPort& port)
{
    Lock lock(mMutex);
    auto it = mPorts.find(port.getPortId());
    if (it == mPorts.end() || it->second != &port) {
        ZEL_ASSERT(false);
        return;
    }
    if (mReceiver != nullptr)
        mReceiver->removePort(port);
    if (mSender != nullptr)
        mSender->forgetCallbacks(port.getPortId());
    mPorts.erase(it);
    port.detachFromLink();
}

} // namespace SPDS
