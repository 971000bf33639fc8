#include "ui/uiceby/cuiactionebydeletedesign.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyDeleteDesign::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postDeleteDesign();
}

} // namespace UICEby
