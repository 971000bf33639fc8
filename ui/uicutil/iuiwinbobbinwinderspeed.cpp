#include "ui/uicutil/iuiwinbobbinwinderspeed.h"

#include "ui/uicutil/cuimodelbobbinwinderspeed.h"

namespace UICUtil {

namespace {
    constexpr const char* kSource = "iuiwinbobbinwinderspeed";
}

IUIWinBobbinWinderSpeed::IUIWinBobbinWinderSpeed(CUIModelBobbinWinderSpeed* model)
    : IUIWinModelPopup(model, kSource, __LINE__)
    , mBobbinWinder(model)
{
}

UICI::CUIParamAdapter* IUIWinBobbinWinderSpeed::getParamAdapter(std::int32_t id)
{
    UICI::CUIParameters* parameters = mBobbinWinder != nullptr ? mBobbinWinder->getParameters() : nullptr;
    return parameters != nullptr ? parameters->getParamAdapter(id) : nullptr;
}

void IUIWinBobbinWinderSpeed::modelChanged()
{
    // The value is 1 while the winder is switched on.
    const bool activated = mBobbinWinder != nullptr && mBobbinWinder->getValue() != 0.0F;
    if (isShown())
        close();
    if (activated)
        open(false);
}

} // namespace UICUtil
