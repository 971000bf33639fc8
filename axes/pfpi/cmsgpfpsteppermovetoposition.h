#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace PFPI {

// Moves the presser-foot stepper to a step position.
class CMsgPFPStepperMoveToPosition : public MSGI::CTypedMessage<CMsgPFPStepperMoveToPosition> {
public:
    ZEL_MESSAGE(CMsgPFPStepperMoveToPosition)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("PositionSteps", &CMsgPFPStepperMoveToPosition::mPositionSteps));
    }

    std::int32_t mPositionSteps = 0;
};

} // namespace PFPI
