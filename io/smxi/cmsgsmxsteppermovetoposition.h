#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace SMXI {

// Asks for the stepper of that name to move to a position in steps.
class CMsgSMXStepperMoveToPosition : public MSGI::CTypedMessage<CMsgSMXStepperMoveToPosition> {
public:
    ZEL_MESSAGE(CMsgSMXStepperMoveToPosition)

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("StepperName", &CMsgSMXStepperMoveToPosition::mStepperName),
            MSGI::attribute("PositionSteps", &CMsgSMXStepperMoveToPosition::mPositionSteps),
            MSGI::attribute("Sync", &CMsgSMXStepperMoveToPosition::mSync));
    }

    std::string mStepperName;
    std::int32_t mPositionSteps = 0;
    bool mSync = false;
};

} // namespace SMXI
