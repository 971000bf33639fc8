#pragma once

#include "drive/umsi/cmsgumspositionregisterwindow.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace MSGI {
class IMsgReceiver;
}

namespace TCSI {
class CTraceArea;
}

namespace UMSI {

class CMsgUMSPositionWindowReached;
class CWindow2ReceiverList;

// The receivers of each window, by window name: a window-reached message
// goes to the receivers of its window only. It tells the window side which
// windows have receivers. Process-wide, made on first use and kept until
// the process ends; the lists are touched only under the lock of the
// window-reached channel.
class CWindowManager : public CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowSender {
public:
    static CWindowManager& getInstance();

    // Once per receiver and window. The window's first receiver registers
    // it on the window side; a later one gets the window's last state.
    void addReceiver(const std::string& windowName, MSGI::IMsgReceiver* receiver);
    // An empty name: from every window. A window left without receivers is
    // unregistered on the window side.
    void removeReceiver(const std::string& windowName, MSGI::IMsgReceiver* receiver);
    // To the receivers of the message's window (or the one target among
    // them); whether one took it. Called with the channel's lock held.
    bool publish(CMsgUMSPositionWindowReached& message, MSGI::IMsgReceiver* target);
    void dumpPendingMessages(TCSI::CTraceArea& area);

    std::uint32_t getReceiverCount(const std::string& windowName);

    CWindowManager(const CWindowManager&) = delete;
    CWindowManager& operator=(const CWindowManager&) = delete;

private:
    CWindowManager() = default;
    ~CWindowManager() override = default;

    // A window's list, once made, stays where it is.
    std::map<std::string, std::unique_ptr<CWindow2ReceiverList>> mWindows;
};

} // namespace UMSI
