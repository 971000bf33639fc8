#pragma once

#include "ui/uicutil/iuiwinexceptions.h"
#include "ui/uimrx/iscreenbinder.h"

namespace UIMRX {

// The exceptions popup: the pending exceptions with their confirmation, and
// a history page with a snapshot of the trace taken each time it shows.
class CUIWinExceptions : public TWindowBinder<UICUtil::IUIWinExceptions> {
public:
    explicit CUIWinExceptions(UICUtil::CUIModelExceptions* model);

    UIF::CUIFWidget* buildLayout() override;

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t) override { return nullptr; }
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;

private:
    UICUtil::CUIModelExceptions* mExceptions;
};

} // namespace UIMRX
