#include "ui/uiceby/cuiactionebycheckdesignbottomright.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyCheckDesignBottomRight::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postCheckDesignBottomRight();
}

} // namespace UICEby
