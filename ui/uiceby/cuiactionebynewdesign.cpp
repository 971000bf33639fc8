/*
 * Passes a press to the control as a new-design request; a null control drops it.
 */
#include "ui/uiceby/cuiactionebynewdesign.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyNewDesign::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postNewDesign();
}

} // namespace UICEby
