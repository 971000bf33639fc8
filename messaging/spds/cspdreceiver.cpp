#include "messaging/spds/cspdreceiver.h"

#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spds/cprotokollport.h"

namespace SPDS {

using Lock = std::lock_guard<std::recursive_mutex>;

void CSpdReceiver::addPort(CProtokollPort& port)
{
    Lock lock(mutex_);
    ports_[port.getPortId()] = &port;
}

void CSpdReceiver::removePort(CProtokollPort& port)
{
    Lock lock(mutex_);
    auto it = ports_.find(port.getPortId());
    if (it != ports_.end() && it->second == &port)
        ports_.erase(it);
}

bool CSpdReceiver::deliverFrame(std::uint8_t portId, const std::uint8_t* data, std::uint32_t count, bool last)
{
    Lock lock(mutex_);
    auto it = ports_.find(portId);
    if (it == ports_.end())
        return true;
    return it->second->appendFrame(data, count, last);
}

void CSpdReceiver::reportLinkDown()
{
    Lock lock(mutex_);
    for (auto& [id, port] : ports_) {
        (void)id;
        port->discardAssembly();
        port->getCallback()->onLinkDown();
    }
}

} // namespace SPDS
