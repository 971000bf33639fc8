#include "ui/uiceby/cuiactionebyadjustthreadtension.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyAdjustThreadTension::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postAdjustThreadTension();
}

} // namespace UICEby
