/*
 * Passes a press to the control as an undo of skipped stitches; a null control drops it.
 */
#include "ui/uiceby/cuiactionebyundoskipstitches.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyUndoSkipStitches::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postUndoSkipStitches();
}

} // namespace UICEby
