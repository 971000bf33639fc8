#include "ui/uiceby/cuiactionebymovehoop.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyMoveHoop::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postMoveHoop();
}

} // namespace UICEby
