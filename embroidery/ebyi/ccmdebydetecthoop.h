#pragma once

#include "embroidery/ebyi/cebyhoopstatuscmd.h"
#include "embroidery/ebyi/cmsgebydetecthoop.h"

#include <cstdint>

namespace EBYI {

// Asks which hoop is attached and waits up to 2.5 s for the hoop status:
// MovingStatus 1 succeeds, any other fails.
class CCmdEBYDetectHoop : public CEBYHoopStatusCmd<CCmdEBYDetectHoop>,
                          public CMsgEBYDetectHoop::CMsgEBYDetectHoopSender {
public:
    ZEL_COMMAND(CCmdEBYDetectHoop)
    static constexpr std::int32_t kTimeoutMs = 2500;

    void doExecute() override;
    void onMessage(const CMsgEBYHoopStatus& status) override;

private:
    std::int32_t mTimeoutMs = kTimeoutMs;
};

} // namespace EBYI
