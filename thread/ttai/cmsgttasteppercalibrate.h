/*
 * A bare request with no attributes, drawn like its siblings from a small pool of 8 messages.
 */
#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace TTAI {

// References the tension stepper.
class CMsgTTAStepperCalibrate : public MSGI::CTypedMessage<CMsgTTAStepperCalibrate> {
public:
    ZEL_MESSAGE(CMsgTTAStepperCalibrate)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes() { return std::make_tuple(); }
};

} // namespace TTAI
