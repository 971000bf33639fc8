/*
 * Carries a window name with a start and a stop value as plain fields, serialised through one
 * attribute table.
 */
#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace UMSI {

// Made by class name only (PC tools); no component takes it.
class CMsgUMSPositionAdjustWindowSize : public MSGI::CTypedMessage<CMsgUMSPositionAdjustWindowSize> {
public:
    ZEL_MESSAGE(CMsgUMSPositionAdjustWindowSize)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("WindowName", &CMsgUMSPositionAdjustWindowSize::mWindowName, false),
            MSGI::attribute("Start", &CMsgUMSPositionAdjustWindowSize::mStart, false),
            MSGI::attribute("Stop", &CMsgUMSPositionAdjustWindowSize::mStop, false));
    }

    std::string mWindowName;
    // Signed, unlike the speeds of the move messages, so a window border below 0 can be carried.
    std::int32_t mStart = 0;
    std::int32_t mStop = 0;
};

} // namespace UMSI
