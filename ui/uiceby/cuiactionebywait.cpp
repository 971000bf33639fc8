/*
 * Passes a press to the control as a wait request; a null control drops it.
 */
#include "ui/uiceby/cuiactionebywait.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyWait::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postWait();
}

} // namespace UICEby
