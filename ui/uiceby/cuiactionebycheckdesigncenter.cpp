#include "ui/uiceby/cuiactionebycheckdesigncenter.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyCheckDesignCenter::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr && !mControl->isInStitchRunning() && !mControl->isInSkippingStitches())
        mControl->postCheckDesignCenter();
}

} // namespace UICEby
