#include "ui/uiceby/cuiactionebychangestitchsettings.h"

#include "ui/uiceby/cuicebycontrol.h"

namespace UICEby {

void CUIActionEbyChangeStitchSettings::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl != nullptr)
        mControl->postChangeStitchSettings();
}

} // namespace UICEby
