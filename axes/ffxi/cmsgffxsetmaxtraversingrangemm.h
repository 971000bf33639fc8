#pragma once

#include "axes/ffyi/ctraversingrangemessage.h"

namespace FFXI {

class CMsgFFXSetMaxTraversingRangeMm : public FFYI::CTraversingRangeMessage<CMsgFFXSetMaxTraversingRangeMm> {
public:
    ZEL_MESSAGE(CMsgFFXSetMaxTraversingRangeMm)
};

} // namespace FFXI
