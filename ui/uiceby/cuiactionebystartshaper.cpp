/*
 * Passes a press to the control as a start-shaper request; a null control drops it.
 */
#include "ui/uiceby/cuiactionebystartshaper.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyStartShaper::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postStartShaper();
}

} // namespace UICEby
