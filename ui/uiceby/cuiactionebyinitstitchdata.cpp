#include "ui/uiceby/cuiactionebyinitstitchdata.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyInitStitchData::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postInitStitchData();
}

} // namespace UICEby
