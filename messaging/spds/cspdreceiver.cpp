/*
 * Routes received frames to the open port of their id, under the link's recursive mutex. The table
 * holds plain pointers, so a port must be removed before it is destroyed.
 */
#include "messaging/spds/cspdreceiver.h"

#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spds/cspddatagramm.h"

namespace SPDS {

using Lock = std::lock_guard<std::recursive_mutex>;

void CSpdReceiver::addPort(CProtokollPort& port)
{
    Lock lock(mMutex);
    mPorts[port.getPortId()] = &port;
}

void CSpdReceiver::removePort(CProtokollPort& port)
{
    Lock lock(mMutex);
    auto it = mPorts.find(port.getPortId());
    // A port added later under the same id replaces the earlier one, whose removal must not take
    // out its successor.
    if (it != mPorts.end() && it->second == &port)
        mPorts.erase(it);
}

EFrameTaken CSpdReceiver::deliverFrame(std::uint8_t portId, const std::uint8_t* data, std::uint32_t count, bool last)
{
    Lock lock(mMutex);
    auto it = mPorts.find(portId);
    if (it == mPorts.end())
        return EFrameTaken::eTaken;
    return it->second->appendFrame(data, count, last);
}

bool CSpdReceiver::mayReadOnFor(std::uint8_t portId)
{
    Lock lock(mMutex);
    auto it = mPorts.find(portId);
    // Reading resumes at 128 waiting datagrams, not at 255, so the link does not stop and start
    // with each one.
    return it == mPorts.end() || it->second->getQueuedCount() <= kResumeQueuedDatagrams;
}

void CSpdReceiver::reportLinkDown()
{
    Lock lock(mMutex);
    for (auto& [id, port] : mPorts) {
        (void)id;
        port->discardAssembly();
        port->getCallback()->onLinkDown();
    }
}

} // namespace SPDS
