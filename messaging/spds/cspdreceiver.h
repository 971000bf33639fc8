#pragma once

#include "messaging/spds/cprotokollport.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace SPDS {

// The receiving side of a link: its own table of the open ports, changed by
// users opening and closing ports on their threads while the link's thread
// delivers frames. It shares the link's lock, so that opening, closing and
// delivering take one lock in one order.
class CSpdReceiver {
public:
    explicit CSpdReceiver(std::recursive_mutex& linkMutex)
        : mMutex(linkMutex)
    {
    }
    virtual ~CSpdReceiver() = default;
    CSpdReceiver(const CSpdReceiver&) = delete;
    CSpdReceiver& operator=(const CSpdReceiver&) = delete;

    void addPort(CProtokollPort& port);
    void removePort(CProtokollPort& port);

protected:
    // Hands a frame's payload to its port when the port is open (under the
    // port table's lock, so a port cannot go while it takes the bytes); a
    // frame for a port that is not open counts as taken.
    EFrameTaken deliverFrame(std::uint8_t portId, const std::uint8_t* data, std::uint32_t count, bool last);
    // Whether a link that stopped reading for the port's full queue may read
    // on: the port's user has taken its queue down far enough, or the port
    // is closed.
    bool mayReadOnFor(std::uint8_t portId);
    // onLinkDown for every open port, in ascending id order.
    void reportLinkDown();

private:
    std::recursive_mutex& mMutex;
    std::map<std::uint8_t, CProtokollPort*> mPorts;
};

} // namespace SPDS
