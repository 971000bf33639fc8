#pragma once

#include "embroidery/ebyi/cebyhoopstatuscmd.h"
#include "embroidery/ebyi/cmsgebydetecthoop.h"

namespace EBYI {

// Asks which hoop is attached and waits up to 2.5 s for the hoop status.
class CCmdEBYDetectHoop : public CEBYHoopRequestCmd<CCmdEBYDetectHoop, CMsgEBYDetectHoop, 2500> {
public:
    ZEL_COMMAND(CCmdEBYDetectHoop)
};

} // namespace EBYI
