/*
 * Gives the shared motor-current request this axis's own message class.
 */
#pragma once

#include "axes/ffyi/cstepperrequestmessage.h"

namespace FFYI {

class CMsgFFYSetCurrent : public CSetCurrentMessage<CMsgFFYSetCurrent> {
public:
    ZEL_MESSAGE(CMsgFFYSetCurrent)
};

} // namespace FFYI
