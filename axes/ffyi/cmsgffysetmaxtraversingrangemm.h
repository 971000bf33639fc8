/*
 * Gives the shared traversing-range request this axis's own message class and name.
 */
#pragma once

#include "axes/ffyi/ctraversingrangemessage.h"

namespace FFYI {

class CMsgFFYSetMaxTraversingRangeMm : public CTraversingRangeMessage<CMsgFFYSetMaxTraversingRangeMm> {
public:
    ZEL_MESSAGE(CMsgFFYSetMaxTraversingRangeMm)
};

} // namespace FFYI
