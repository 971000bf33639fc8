#include "ui/uiceby/cuiactionebyescape.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyEscape::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postEscape();
}

} // namespace UICEby
