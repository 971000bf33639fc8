#pragma once

#include "embroidery/ebyi/cebyhoopstatuscmd.h"
#include "embroidery/ebyi/cmsgebycalibratemodule.h"

#include <cstdint>

namespace EBYI {

// Asks the module to calibrate and waits up to 10 s for the hoop status:
// MovingStatus 1 succeeds, any other fails.
class CCmdEBYCalibrateModule : public CEBYHoopStatusCmd<CCmdEBYCalibrateModule>,
                               public CMsgEBYCalibrateModule::CMsgEBYCalibrateModuleSender {
public:
    ZEL_COMMAND(CCmdEBYCalibrateModule)
    static constexpr std::int32_t kTimeoutMs = 10000;

    void doExecute() override;
    void onMessage(const CMsgEBYHoopStatus& status) override;

private:
    std::int32_t mTimeoutMs = kTimeoutMs;
};

} // namespace EBYI
