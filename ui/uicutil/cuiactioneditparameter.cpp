#include "ui/uicutil/cuiactioneditparameter.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uicutil/iuiwinmsgbox.h"

namespace UICUtil {

CUIActionEditParameter::CUIActionEditParameter(std::int32_t parameterId, std::int32_t boxType)
    : mParameterId(parameterId)
    , mBoxType(boxType)
{
}

void CUIActionEditParameter::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mParameterId == kNone)
        return;
    const PARI::CParameterPtr latest = PARI::getParameter(mParameterId);
    // Never published: the box offers an empty value.
    const PARI::CParameterPtr copy(
        latest ? latest->clone() : new PARI::CParameter(static_cast<PARI::PARAM_ID>(mParameterId)));
    if (IUIWinMsgBox::showMsgBox(mBoxType, "", copy, nullptr, "") == IUIWinMsgBox::kResultConfirmed)
        send(copy);
}

} // namespace UICUtil
