#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace TTAI {

// Moves the tension stepper to the regulator position.
class CMsgTTAStepperMoveToRegulatorPosition : public MSGI::CTypedMessage<CMsgTTAStepperMoveToRegulatorPosition> {
public:
    ZEL_MESSAGE(CMsgTTAStepperMoveToRegulatorPosition)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes() { return std::make_tuple(); }
};

} // namespace TTAI
