/*
 * Passes a press to the control as a position-design request; a null control drops it.
 */
#include "ui/uiceby/cuiactionebypositiondesign.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyPositionDesign::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postPositionDesign();
}

} // namespace UICEby
