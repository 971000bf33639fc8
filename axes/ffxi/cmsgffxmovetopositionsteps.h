#pragma once

#include "axes/ffyi/cstepperrequestmessage.h"

namespace FFXI {

class CMsgFFXMoveToPositionSteps : public FFYI::CMoveToPositionStepsMessage<CMsgFFXMoveToPositionSteps> {
public:
    ZEL_MESSAGE(CMsgFFXMoveToPositionSteps)
};

} // namespace FFXI
