#pragma once

#include "drive/umsi/cmsgumsmovetowindow.h"
#include "drive/umsi/cmsgumsmovetowindowfast.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/umsi/cmsgumsresult.h"

#include <cstdint>
#include <optional>
#include <string>

namespace UMS {

// A fast move to a window: an endless run at Speed, Rotations passes through
// the deceleration window, then an ordinary move to the target window at
// DecelerationSpeed. It talks to the position controller by messages only;
// another component's move ends it.
class CMoveToWindowFastHandler : public UMSI::CMsgUMSMoveToWindowFast::CMsgUMSMoveToWindowFastReceiver,
                                 public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender,
                                 public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                                 public UMSI::CMsgUMSResult::CMsgUMSResultReceiver {
public:
    // On the thread whose receivers these are.
    CMoveToWindowFastHandler();
    ~CMoveToWindowFastHandler() override;

    void onMessage(const UMSI::CMsgUMSMoveToWindowFast& message) override;
    void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;
    void onMessage(const UMSI::CMsgUMSResult& message) override;

    bool isRunning() const { return mRequest.has_value(); }
    bool isStarted() const { return mStarted; }

private:
    struct CRequest {
        std::string decelerationWindow;
        std::uint32_t decelerationSpeed = 0;
        std::string window;
        bool softStop = false;
        std::int32_t direction = 0;
        std::uint32_t rotations = 0;
        std::uint32_t speed = 0;
    };
    void sendMove(const std::string& window, bool softStop, std::uint32_t speed);
    void end();

    std::optional<CRequest> mRequest;
    std::int32_t mLastId = 0;
    std::uint32_t mPassesLeft = 0;
    bool mStarted = false;
};

} // namespace UMS
