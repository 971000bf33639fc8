/*
 * Gives the shared move-to-steps request this axis's own message class and name.
 */
#pragma once

#include "axes/ffyi/cstepperrequestmessage.h"

namespace FFYI {

class CMsgFFYMoveToPositionSteps : public CMoveToPositionStepsMessage<CMsgFFYMoveToPositionSteps> {
public:
    ZEL_MESSAGE(CMsgFFYMoveToPositionSteps)
};

} // namespace FFYI
