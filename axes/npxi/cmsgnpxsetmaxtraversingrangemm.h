#pragma once

#include "axes/ffyi/ctraversingrangemessage.h"

namespace NPXI {

// The channel keeps the latest range (the feeds' range messages are not kept).
class CMsgNPXSetMaxTraversingRangeMm : public FFYI::CTraversingRangeMessage<CMsgNPXSetMaxTraversingRangeMm> {
public:
    ZEL_MESSAGE(CMsgNPXSetMaxTraversingRangeMm)
    static constexpr bool kKeptByChannel = true;
};

} // namespace NPXI
