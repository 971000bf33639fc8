#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SPDI {
class IProtokollCB;
}

namespace SPDS {

// The sending side of a link: takes whole datagrams from any thread and
// sends them after every datagram handed over before, whatever their port.
class CSpdSender {
public:
    virtual ~CSpdSender() = default;
    // False when the datagram could not be queued; its callback has then
    // been told with onConnectionFailed.
    virtual bool send(std::uint8_t portId, std::string&& payload, SPDI::IProtokollCB* callback) = 0;
    // The port is closing and its user may go: no callback of a datagram
    // handed over for it until now is called any more. Called under the
    // link's lock; a sender that calls callbacks later holds that lock while
    // it does, so the close waits for one under way.
    virtual void forgetCallbacks(std::uint8_t /*portId*/) {}
};

} // namespace SPDS
