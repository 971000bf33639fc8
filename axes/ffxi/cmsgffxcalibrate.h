#pragma once

#include "axes/ffyi/cstepperrequestmessage.h"

namespace FFXI {

class CMsgFFXCalibrate : public FFYI::CCalibrateMessage<CMsgFFXCalibrate> {
public:
    ZEL_MESSAGE(CMsgFFXCalibrate)
};

} // namespace FFXI
