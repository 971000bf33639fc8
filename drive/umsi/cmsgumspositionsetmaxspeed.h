/*
 * Carries a speed limit in rpm for a named window, with a brake flag, as plain fields serialised
 * through one table.
 */
#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace UMSI {

// The highest speed of the shaft while it is in a window.
class CMsgUMSPositionSetMaxSpeed : public MSGI::CTypedMessage<CMsgUMSPositionSetMaxSpeed> {
public:
    ZEL_MESSAGE(CMsgUMSPositionSetMaxSpeed)
    static constexpr std::uint16_t kPoolSize = 32;

    static auto attributes()
    {
        // UseBrake is the one entry made with optionalAttribute; its member starts as false, so no
        // brake is asked for unless it is set.
        return std::make_tuple(MSGI::attribute("WindowName", &CMsgUMSPositionSetMaxSpeed::mWindowName, false),
            MSGI::attribute("SpeedRpm", &CMsgUMSPositionSetMaxSpeed::mSpeedRpm, false),
            MSGI::optionalAttribute("UseBrake", &CMsgUMSPositionSetMaxSpeed::mUseBrake, false));
    }

    std::string mWindowName;
    std::uint32_t mSpeedRpm = 0;
    bool mUseBrake = false;
};

} // namespace UMSI
