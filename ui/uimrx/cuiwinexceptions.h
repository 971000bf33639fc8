#pragma once

#include "ui/uicutil/iuiwinexceptions.h"
#include "ui/uimrx/iscreenbinder.h"

namespace UIMRX {

// The exceptions popup: the pending exceptions with their confirmation, and
// a history page with a snapshot of the trace taken each time it shows.
class CUIWinExceptions : public UICUtil::IUIWinExceptions, public IScreenBinder {
public:
    explicit CUIWinExceptions(UICUtil::CUIModelExceptions* model);

    UIF::CUIFWidget* buildLayout() override;

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t) override { return nullptr; }
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;
    UICI::CUIParamAdapter* getBoundParamAdapter(std::int32_t id) override { return getParamAdapter(id); }
    UIF::IUIFActionCB* getBoundCloseAction() override { return getCloseAction(); }

private:
    UICUtil::CUIModelExceptions* mExceptions;
};

} // namespace UIMRX
