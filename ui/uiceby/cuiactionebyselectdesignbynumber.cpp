/*
 * Passes a press to the control as a request to select by number; a null control drops it.
 */
#include "ui/uiceby/cuiactionebyselectdesignbynumber.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbySelectDesignByNumber::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postSelectDesignByNumber();
}

} // namespace UICEby
