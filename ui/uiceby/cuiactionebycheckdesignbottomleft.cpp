#include "ui/uiceby/cuiactionebycheckdesignbottomleft.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyCheckDesignBottomLeft::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postCheckDesignBottomLeft();
}

} // namespace UICEby
