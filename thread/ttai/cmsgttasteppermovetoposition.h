#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace TTAI {

// Moves the tension stepper to a position in steps.
class CMsgTTAStepperMoveToPosition : public MSGI::CTypedMessage<CMsgTTAStepperMoveToPosition> {
public:
    ZEL_MESSAGE(CMsgTTAStepperMoveToPosition)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgTTAStepperMoveToPosition;
        return std::make_tuple(MSGI::attribute("PositionSteps", &M::mPositionSteps));
    }

    std::int32_t mPositionSteps = 0;
};

} // namespace TTAI
