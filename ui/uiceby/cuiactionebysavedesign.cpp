/*
 * Passes a press to the control as a save-design request; a null control drops it.
 */
#include "ui/uiceby/cuiactionebysavedesign.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbySaveDesign::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postSaveDesign();
}

} // namespace UICEby
