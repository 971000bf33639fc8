#include "ui/uicutil/iuiwinmaintenance.h"

#include "ui/uicutil/cuimodelmaintenance.h"

namespace UICUtil {

namespace {
    constexpr const char* kSource = "iuiwinmaintenance";
}

IUIWinMaintenance::IUIWinMaintenance(CUIModelMaintenance* model)
    : IUIWinModelPopup(model, kSource, __LINE__)
{
}

void IUIWinMaintenance::modelChanged()
{
    const bool due = getModel() != nullptr && getModel()->getValue() != 0.0F;
    showWhile(due, true);
}

} // namespace UICUtil
