#include "ui/uiceby/cuiactionebyadddesign.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyAddDesign::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postAddDesign();
}

} // namespace UICEby
