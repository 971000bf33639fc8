#pragma once

#include "axes/ffyi/ctraversingrangemessage.h"

namespace NPXI {

class CMsgNPXSetMaxTraversingRangeMm : public FFYI::CTraversingRangeMessage<CMsgNPXSetMaxTraversingRangeMm> {
public:
    ZEL_MESSAGE(CMsgNPXSetMaxTraversingRangeMm)
};

} // namespace NPXI
