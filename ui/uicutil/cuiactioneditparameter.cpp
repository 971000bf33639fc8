/*
 * Running the action opens the box editor on the stored parameter id and passes the action itself
 * along; with kNone (-1) nothing opens.
 */
#include "ui/uicutil/cuiactioneditparameter.h"

#include "ui/uicutil/iuiwinmsgbox.h"

namespace UICUtil {

CUIActionEditParameter::CUIActionEditParameter(std::int32_t parameterId, std::int32_t boxType)
    : mParameterId(parameterId)
    , mBoxType(boxType)
{
}

void CUIActionEditParameter::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mParameterId != kNone)
        IUIWinMsgBox::editParameter(mParameterId, mBoxType, *this);
}

} // namespace UICUtil
