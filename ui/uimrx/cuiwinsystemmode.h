#pragma once

#include "ui/uicutil/iuiwinsystemmode.h"
#include "ui/uimrx/iscreenbinder.h"

namespace UIMRX {

// The popup over every screen in the flagged sub modes (eco, firmware
// update of the stitch-regulator foot, threading, hook turned out) and the
// machine-state view that key code 600 toggles. The base runs it; every
// opening builds a new tree. UI thread.
class CUIWinSystemMode : public TWindowBinder<UICUtil::IUIWinSystemMode> {
public:
    CUIWinSystemMode() = default;

    UIF::CUIFWidget* buildLayout() override;

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override;
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundSaveAction(std::int32_t id) override;
    UIF::IUIFActionCB* getBoundRestoreAction() override;
};

} // namespace UIMRX
