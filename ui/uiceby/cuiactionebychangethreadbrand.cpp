#include "ui/uiceby/cuiactionebychangethreadbrand.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyChangeThreadBrand::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postChangeThreadBrand();
}

} // namespace UICEby
