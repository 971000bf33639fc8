#include "ui/uiceby/cuiactionebymovehooptodefinedposition.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

CUIActionEbyMoveHoopToDefinedPosition::CUIActionEbyMoveHoopToDefinedPosition(
    CUICEbyControl* control, std::int32_t positionId)
    : CUIActionEbyControl(control)
    , mPositionId(positionId)
{
}

void CUIActionEbyMoveHoopToDefinedPosition::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr && !mControl->isInStitchRunning())
        mSender.send(mPositionId);
}

} // namespace UICEby
