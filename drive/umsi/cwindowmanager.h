#pragma once

#include "messaging/msgi/imsgreceiverlist.h"

#include <cstdint>
#include <map>
#include <string>

namespace MSGI {
class IMsgReceiver;
}

namespace UMSI {

class CMsgUMSPositionWindowReached;

// The receivers of each window, by window name: a window-reached message
// goes to the receivers of its window only. Process-wide, made on first use
// and kept until the process ends; the lists are touched only under the lock
// of the window-reached channel.
class CWindowManager {
public:
    static CWindowManager& getInstance();

    // Once per receiver and window.
    void addReceiver(const std::string& windowName, MSGI::IMsgReceiver* receiver);
    // An empty name: from every window.
    void removeReceiver(const std::string& windowName, MSGI::IMsgReceiver* receiver);
    // To the receivers of the message's window (or the one target among
    // them); whether one took it. Called with the channel's lock held.
    bool publish(CMsgUMSPositionWindowReached& message, MSGI::IMsgReceiver* target);

    std::uint32_t getReceiverCount(const std::string& windowName);

    CWindowManager(const CWindowManager&) = delete;
    CWindowManager& operator=(const CWindowManager&) = delete;

private:
    CWindowManager() = default;
    ~CWindowManager() = default;

    // A window's list, once made, stays.
    std::map<std::string, MSGI::IMsgReceiverList> mWindows;
};

} // namespace UMSI
