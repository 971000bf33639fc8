/*
 * Passes a press to the control as an OK; a null control drops it.
 */
#include "ui/uiceby/cuiactionebyok.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyOK::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postOK();
}

} // namespace UICEby
