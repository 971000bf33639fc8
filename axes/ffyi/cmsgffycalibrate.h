/*
 * Gives the shared reference-run request this axis's own message class.
 */
#pragma once

#include "axes/ffyi/cstepperrequestmessage.h"

namespace FFYI {

class CMsgFFYCalibrate : public CCalibrateMessage<CMsgFFYCalibrate> {
public:
    ZEL_MESSAGE(CMsgFFYCalibrate)
};

} // namespace FFYI
