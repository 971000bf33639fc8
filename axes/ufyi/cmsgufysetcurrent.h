/*
 * Gives the set-current template a message type of its own for this package.
 */
#pragma once

#include "axes/ffyi/cstepperrequestmessage.h"

namespace UFYI {

class CMsgUFYSetCurrent : public FFYI::CSetCurrentMessage<CMsgUFYSetCurrent> {
public:
    ZEL_MESSAGE(CMsgUFYSetCurrent)
};

} // namespace UFYI
