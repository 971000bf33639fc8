#include "ui/uiceby/cuiactionebyendlessfillhoop.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyEndlessFillHoop::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postEndlessEbyFillHoop();
}

} // namespace UICEby
