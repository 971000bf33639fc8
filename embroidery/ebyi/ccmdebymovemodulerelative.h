#pragma once

#include "embroidery/ebyi/cebyhoopstatuscmd.h"
#include "embroidery/ebyi/cmsgebymovehooptoposition.h"

#include <cstdint>

namespace EBYI {

// Moves the hoop by an offset from the last reported hoop position and
// succeeds on the next hoop status, whatever it says (fails after 2.5 s,
// or at once when no status was reported yet).
class CCmdEBYMoveModuleRelative : public CEBYHoopStatusCmd<CCmdEBYMoveModuleRelative>,
                                  public CMsgEBYMoveHoopToPosition::CMsgEBYMoveHoopToPositionSender {
public:
    ZEL_COMMAND(CCmdEBYMoveModuleRelative)
    static constexpr std::int32_t kTimeoutMs = 2500;

    static auto attributes()
    {
        using C = CCmdEBYMoveModuleRelative;
        return std::make_tuple(CMDI::attribute("OffsetX", &C::mOffsetX), CMDI::attribute("OffsetY", &C::mOffsetY));
    }

    void doExecute() override;
    void onMessage(const CMsgEBYHoopStatus& status) override;

    std::int32_t mOffsetX = 0;
    std::int32_t mOffsetY = 0;

private:
    std::int32_t mTimeoutMs = kTimeoutMs;
};

} // namespace EBYI
