/*
 * Gives this package a set-current message class of its own, built on the shared FFYI template.
 */
#pragma once

#include "axes/ffyi/cstepperrequestmessage.h"

namespace NPXI {

class CMsgNPXSetCurrent : public FFYI::CSetCurrentMessage<CMsgNPXSetCurrent> {
public:
    ZEL_MESSAGE(CMsgNPXSetCurrent)
};

} // namespace NPXI
