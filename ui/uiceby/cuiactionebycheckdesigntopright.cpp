#include "ui/uiceby/cuiactionebycheckdesigntopright.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyCheckDesignTopRight::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postCheckDesignTopRight();
}

} // namespace UICEby
