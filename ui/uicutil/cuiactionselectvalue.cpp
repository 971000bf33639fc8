/*
 * Running the action writes the fixed value to the model, or does nothing when the model is null.
 * The model's reference is held from construction to destruction, whatever create and terminate
 * do.
 */
#include "ui/uicutil/cuiactionselectvalue.h"

namespace UICUtil {

CUIActionSelectValue::CUIActionSelectValue(UIF::CUIFValueModel* model, float value)
    : mValue(value)
{
    UIF::assignReference(mModel, model);
}

CUIActionSelectValue::~CUIActionSelectValue() { UIF::dropReference(mModel); }

void CUIActionSelectValue::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mModel != nullptr)
        mModel->setValue(mValue);
}

bool CUIActionSelectValue::create()
{
    if (!mCreated) {
        mCreated = true;
        addRef();
    }
    return IUIThing::create();
}

void CUIActionSelectValue::terminate()
{
    IUIThing::terminate();
    if (mCreated) {
        mCreated = false;
        // May delete the action, so it stays the last step.
        release();
    }
}

} // namespace UICUtil
