#include "ui/uiceby/cuiactionebygotouserstitch.h"

#include "machine/maci/cmsgmaclocksystemmode.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uicutil/iuiwinmsgbox.h"

#include <cstdint>

namespace UICEby {

void CUIActionEbyGoToUserStitch::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mControl == nullptr)
        return;
    MACI::CMsgMACLockSystemMode::CLockSystemMode lock;
    const std::int64_t shown = static_cast<std::int64_t>(mControl->getCurrentStitch()) + 1;
    mRunningSender.send(false);
    const PARI::CParameterPtr number(
        new PARI::CParameter(PARI::ZEL_FEATURE_LONG_VALUE, new PARI::CVariant(static_cast<std::int32_t>(shown))));
    const std::int32_t answer = UICUtil::IUIWinMsgBox::showMsgBox(6, "#", number, nullptr, std::string());
    if (answer == UICUtil::IUIWinMsgBox::kResultConfirmed) {
        const PARI::CVariant* entered = PARI::definedValue(number);
        if (entered != nullptr && entered->getInt() != shown)
            mControl->postSkipStitches(static_cast<std::int32_t>(entered->getInt() - shown));
    }
    mRunningSender.send(true);
}

} // namespace UICEby
