#include "ui/uiceby/cuiactionebycheckdesignoutline.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyCheckDesignOutline::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr && mControl->isInEditDesign())
        mControl->postCheckDesignOutline();
}

} // namespace UICEby
