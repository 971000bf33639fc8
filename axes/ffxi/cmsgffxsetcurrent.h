#pragma once

#include "axes/ffyi/cstepperrequestmessage.h"

namespace FFXI {

class CMsgFFXSetCurrent : public FFYI::CSetCurrentMessage<CMsgFFXSetCurrent> {
public:
    ZEL_MESSAGE(CMsgFFXSetCurrent)
};

} // namespace FFXI
