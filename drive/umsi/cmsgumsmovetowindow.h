#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace UMSI {

// Moves the shaft to a window: Direction 1 forwards, -1 backwards; Rotations
// whole turns first; Speed in rpm. Answered by CMsgUMSResult under the
// sequence number the send returns.
class CMsgUMSMoveToWindow : public MSGI::CTypedMessage<CMsgUMSMoveToWindow> {
public:
    ZEL_MESSAGE(CMsgUMSMoveToWindow)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("WindowName", &CMsgUMSMoveToWindow::mWindowName, false),
            MSGI::attribute("SoftStop", &CMsgUMSMoveToWindow::mSoftStop, false),
            MSGI::attribute("Direction", &CMsgUMSMoveToWindow::mDirection, false),
            MSGI::attribute("Rotations", &CMsgUMSMoveToWindow::mRotations, false),
            MSGI::attribute("Speed", &CMsgUMSMoveToWindow::mSpeed, false));
    }

    std::string mWindowName;
    bool mSoftStop = false;
    std::int32_t mDirection = 0;
    std::uint32_t mRotations = 0;
    std::uint32_t mSpeed = 0;
};

} // namespace UMSI
