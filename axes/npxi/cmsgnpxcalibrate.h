#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace NPXI {

// A reference run of the needle; Behavior 0 waits for the calibration
// window.
class CMsgNPXCalibrate : public MSGI::CTypedMessage<CMsgNPXCalibrate> {
public:
    ZEL_MESSAGE(CMsgNPXCalibrate)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes() { return std::make_tuple(MSGI::attribute("Behavior", &CMsgNPXCalibrate::mBehavior)); }

    std::int32_t mBehavior = 0;
};

} // namespace NPXI
