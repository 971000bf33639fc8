#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace FFYI {

// A reference run of the feed; Behavior 0 waits for the calibration window.
class CMsgFFYCalibrate : public MSGI::CTypedMessage<CMsgFFYCalibrate> {
public:
    ZEL_MESSAGE(CMsgFFYCalibrate)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes() { return std::make_tuple(MSGI::attribute("Behavior", &CMsgFFYCalibrate::mBehavior)); }

    std::int32_t mBehavior = 0;
};

} // namespace FFYI
