#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace UMSI {

// Asks the window side for a minimum time the shaft spends in a window.
class CMsgUMSPositionSetMinWindowTime : public MSGI::CTypedMessage<CMsgUMSPositionSetMinWindowTime> {
public:
    ZEL_MESSAGE(CMsgUMSPositionSetMinWindowTime)
    static constexpr std::uint16_t kPoolSize = 64;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("WindowName", &CMsgUMSPositionSetMinWindowTime::mWindowName, false),
            MSGI::attribute("MinTimeUs", &CMsgUMSPositionSetMinWindowTime::mMinTimeUs, false),
            MSGI::optionalAttribute("UseBrake", &CMsgUMSPositionSetMinWindowTime::mUseBrake, false));
    }

    std::string mWindowName;
    std::uint32_t mMinTimeUs = 0;
    bool mUseBrake = false;
};

} // namespace UMSI
