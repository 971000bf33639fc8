#pragma once

#include "embroidery/ebyi/cmsgebymovehooptodefinedposition.h"
#include "ui/uiceby/cuiactionebycontrol.h"

#include <cstdint>

namespace UICEby {

// Moves the hoop to one of the module's defined positions, except while
// stitching. UI thread.
class CUIActionEbyMoveHoopToDefinedPosition : public CUIActionEbyControl {
public:
    CUIActionEbyMoveHoopToDefinedPosition(CUICEbyControl* control, std::int32_t positionId);
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
    std::int32_t getPositionId() const { return mPositionId; }

private:
    std::int32_t mPositionId;
    EBYI::CMsgEBYMoveHoopToDefinedPosition::CMsgEBYMoveHoopToDefinedPositionSender mSender;
};

} // namespace UICEby
