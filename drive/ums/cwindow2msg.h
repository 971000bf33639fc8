#pragma once

#include "drive/ums/cwindowcb.h"
#include "drive/umsi/cmsgumspositionregisterwindow.h"
#include "drive/umsi/cmsgumspositionsetmaxspeed.h"
#include "drive/umsi/cmsgumspositionsetminwindowtime.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"

namespace UMS {

// The windows' side of the window messages: a window with receivers gets
// this callback, whose notices become CMsgUMSPositionWindowReached for the
// window's receivers; minimum times and maximum speeds go to the windows.
// Names the manager lacks change nothing.
class CWindow2Msg : public CWindowCB,
                    public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender,
                    public UMSI::CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowReceiver,
                    public UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver,
                    public UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedReceiver {
public:
    explicit CWindow2Msg(CWindowEncoderManager* manager);

    void onWindow(const std::string& windowName, bool inWindow, std::int32_t direction, std::int32_t windowTimeUs,
        UMSI::CWindow2ReceiverList* list) override;
    void onMessage(const UMSI::CMsgUMSPositionRegisterWindow& message) override;
    void onMessage(const UMSI::CMsgUMSPositionSetMinWindowTime& message) override;
    void onMessage(const UMSI::CMsgUMSPositionSetMaxSpeed& message) override;
};

} // namespace UMS
