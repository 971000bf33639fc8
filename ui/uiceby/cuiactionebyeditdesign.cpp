#include "ui/uiceby/cuiactionebyeditdesign.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyEditDesign::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postEditDesign();
}

} // namespace UICEby
