#include "ui/uiceby/cuiactionebycheckdesigntopleft.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyCheckDesignTopLeft::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postCheckDesignTopLeft();
}

} // namespace UICEby
