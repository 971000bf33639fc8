/*
 * Gives this package its own message class for moves to a step position, built on the shared FFYI
 * template.
 */
#pragma once

#include "axes/ffyi/cstepperrequestmessage.h"

namespace NPXI {

class CMsgNPXMoveToPositionSteps : public FFYI::CMoveToPositionStepsMessage<CMsgNPXMoveToPositionSteps> {
public:
    ZEL_MESSAGE(CMsgNPXMoveToPositionSteps)
};

} // namespace NPXI
