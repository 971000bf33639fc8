#include "ui/uicutil/iuiwinexceptions.h"

#include "ui/uicutil/cuimodelexceptions.h"
#include "ui/uicutil/cuitracelog.h"

namespace UICUtil {

namespace {
    constexpr const char* kSource = "iuiwinexceptions";
}

IUIWinExceptions::IUIWinExceptions(CUIModelExceptions* model)
    : IUIWinModelPopup(model, kSource, __LINE__)
{
    UIF::assignReference(mTraceLog, new CUITraceLog());
    mTraceLog->create();
}

IUIWinExceptions::~IUIWinExceptions()
{
    close();
    mTraceLog->terminate();
    UIF::dropReference(mTraceLog);
}

void IUIWinExceptions::modelChanged()
{
    // The maximum is the number of pending exceptions.
    const bool pending = getModel() != nullptr && getModel()->getMax() > 0.0F;
    showWhile(pending, false);
}

} // namespace UICUtil
