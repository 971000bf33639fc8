/*
 * Passes a press to the control as a threading-position request; with a null control nothing
 * happens.
 */
#include "ui/uiceby/cuiactionebymovehooptothreadingposition.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyMoveHoopToThreadingPosition::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postMoveHoopToThreadingPosition();
}

} // namespace UICEby
