/*
 * Gives the step-position move template a message type of its own for this package.
 */
#pragma once

#include "axes/ffyi/cstepperrequestmessage.h"

namespace UFYI {

class CMsgUFYMoveToPositionSteps : public FFYI::CMoveToPositionStepsMessage<CMsgUFYMoveToPositionSteps> {
public:
    ZEL_MESSAGE(CMsgUFYMoveToPositionSteps)
};

} // namespace UFYI
