/*
 * Gives the calibrate template a message type of its own for this package.
 */
#pragma once

#include "axes/ffyi/cstepperrequestmessage.h"

namespace UFYI {

class CMsgUFYCalibrate : public FFYI::CCalibrateMessage<CMsgUFYCalibrate> {
public:
    ZEL_MESSAGE(CMsgUFYCalibrate)
};

} // namespace UFYI
