/*
 * Turns the model's maximum into the popup's visibility: above zero it asks the base class to show
 * the window, at zero or without a model not to.
 */
#include "ui/uicutil/iuiwinviolatedconditions.h"

#include "ui/uicutil/cuimodelviolatedconditions.h"

namespace UICUtil {

namespace {
    constexpr const char* kSource = "iuiwinviolatedconditions";
}

IUIWinViolatedConditions::IUIWinViolatedConditions(CUIModelViolatedConditions* model)
    : IUIWinModelPopup(model, kSource, 132)
{
}

void IUIWinViolatedConditions::modelChanged()
{
    // The maximum is the number of violated conditions.
    const bool violated = getModel() != nullptr && getModel()->getMax() > 0.0F;
    showWhile(violated, false);
}

} // namespace UICUtil
