/*
 * Passes a press to the control as a stitch-out request; a null control drops it.
 */
#include "ui/uiceby/cuiactionebystitchout.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyStitchOut::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postStitchOut();
}

} // namespace UICEby
