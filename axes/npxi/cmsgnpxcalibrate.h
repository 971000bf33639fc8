/*
 * Gives this package a calibrate message class of its own, built on the shared FFYI template.
 */
#pragma once

#include "axes/ffyi/cstepperrequestmessage.h"

namespace NPXI {

class CMsgNPXCalibrate : public FFYI::CCalibrateMessage<CMsgNPXCalibrate> {
public:
    ZEL_MESSAGE(CMsgNPXCalibrate)
};

} // namespace NPXI
