#pragma once

#include "embroidery/ebyi/cebyhoopstatuscmd.h"
#include "embroidery/ebyi/cmsgebymovehooptodefinedposition.h"

#include <cstdint>

namespace EBYI {

// Moves the hoop to a predefined position and waits for the hoop status:
// MovingStatus 2 fails, any other succeeds. A positive MoveTimeoutMs
// limits the wait; without a module hoop it succeeds at once.
class CCmdEBYMoveHoopToDefinedPosition
    : public CEBYHoopStatusCmd<CCmdEBYMoveHoopToDefinedPosition>,
      public CMsgEBYMoveHoopToDefinedPosition::CMsgEBYMoveHoopToDefinedPositionSender {
public:
    ZEL_COMMAND(CCmdEBYMoveHoopToDefinedPosition)

    static auto attributes()
    {
        using C = CCmdEBYMoveHoopToDefinedPosition;
        return std::make_tuple(CMDI::attribute("PositionId", &C::mPositionId),
            CMDI::optionalAttribute("MoveTimeoutMs", &C::mMoveTimeoutMs, 0));
    }

    void doExecute() override;
    void onMessage(const CMsgEBYHoopStatus& status) override;

    std::int32_t mPositionId = 0;
    std::int32_t mMoveTimeoutMs = 0;
};

} // namespace EBYI
