#include "ui/uicutil/cuiactionalterparameter.h"

#include <utility>

namespace UICUtil {

CUIActionAlterParameter::CUIActionAlterParameter(std::int32_t parameterId, float step)
    : mParameterId(parameterId)
    , mStep(step)
{
}

void CUIActionAlterParameter::initialize(UICI::CUIConfirmationTokenPtr token)
{
    mEnabled = true;
    IUIThing::initialize(std::move(token));
}

void CUIActionAlterParameter::deinitialize(UICI::CUIConfirmationTokenPtr token)
{
    mEnabled = false;
    IUIThing::deinitialize(std::move(token));
}

void CUIActionAlterParameter::terminate()
{
    mEnabled = false;
    IUIThing::terminate();
}

void CUIActionIncrementParameter::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mEnabled)
        sendIncrement(mParameterId, mStep);
}

} // namespace UICUtil
