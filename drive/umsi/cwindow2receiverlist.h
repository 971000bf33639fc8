#pragma once

#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "messaging/msgi/imsgreceiverlist.h"

#include <cstdint>
#include <string>

namespace UMSI {

// The receivers of one window and the window's last published state. Made
// by the window manager and kept for the life of the process; touched only
// under the lock of the window-reached channel.
class CWindow2ReceiverList : public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender {
public:
    explicit CWindow2ReceiverList(std::string windowName);

    const std::string& getWindowName() const { return mWindowName; }

    std::string mWindowName;
    MSGI::IMsgReceiverList mReceivers;
    bool mHasLastState = false;
    bool mLastInWindow = false;
    std::int32_t mLastDirection = 0;
    std::int32_t mLastWindowTimeUs = 0;
};

} // namespace UMSI
