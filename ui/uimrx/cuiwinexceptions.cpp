#include "ui/uimrx/cuiwinexceptions.h"

#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/cuimodelexceptions.h"
#include "ui/uicutil/cuitracelog.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

CUIWinExceptions::CUIWinExceptions(UICUtil::CUIModelExceptions* model)
    : TWindowBinder(model)
    , mExceptions(model)
{
}

UIF::CUIFWidget* CUIWinExceptions::buildLayout()
{
    // The first row's text, so that a machine without a screen shows it too.
    auto* first = dynamic_cast<UICUtil::CUIModelExceptions::CException*>(mExceptions->getItemModel(1.0F));
    UICUtil::traceText(TCSI::eTraceInfo,
        "CUIWinExceptions: opens with " + std::to_string(static_cast<int>(mExceptions->getMax()))
            + " exception(s), first \"" + (first != nullptr ? first->getText() : "") + "\"");
    return buildExceptionsPopup(*this);
}

UIF::CUIFValueModel* CUIWinExceptions::getBoundValueModel(std::int32_t binding)
{
    switch (binding) {
    case exceptionsPopup::eExceptions:
        return mExceptions;
    case exceptionsPopup::eTraceLog:
        return getTraceLog();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinExceptions::getBoundAction(std::int32_t binding)
{
    switch (binding) {
    case exceptionsPopup::eConfirm:
        return mExceptions->getConfirmAction();
    case exceptionsPopup::eSnapshot:
        return getTraceLog() != nullptr ? getTraceLog()->getSnapshotAction() : nullptr;
    default:
        return nullptr;
    }
}

} // namespace UIMRX
