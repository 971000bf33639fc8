#pragma once

#include "embroidery/ebyi/cebyhoopstatuscmd.h"
#include "embroidery/ebyi/cmsgebycalibratemodule.h"

namespace EBYI {

// Asks the module to calibrate and waits up to 10 s for the hoop status.
class CCmdEBYCalibrateModule : public CEBYHoopRequestCmd<CCmdEBYCalibrateModule, CMsgEBYCalibrateModule, 10000> {
public:
    ZEL_COMMAND(CCmdEBYCalibrateModule)
};

} // namespace EBYI
