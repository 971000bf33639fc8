#pragma once

#include "ui/uicutil/iuiwinviolatedconditions.h"
#include "ui/uimrx/iscreenbinder.h"

namespace UICI {
class IMIEMapAction;
}

namespace UICUtil {
class CUIModelViolatedConditions;
}

namespace UIMRX {

// The popup of the violated machine conditions: one condition a page, its
// card by the condition item id, paging, and cancel or confirm. It opens
// while the model lists a condition. UI thread.
class CUIWinViolatedConditions : public TWindowBinder<UICUtil::IUIWinViolatedConditions> {
public:
    // The model must exist (an assertion of the base otherwise).
    explicit CUIWinViolatedConditions(UICUtil::CUIModelViolatedConditions* model);

    UIF::CUIFWidget* buildLayout() override;
    // The knobs that scroll a help page; none: they stay as they are.
    void setEncoderMap(UICI::IMIEMapAction* map) { mMap = map; }

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override;
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;

private:
    UICUtil::CUIModelViolatedConditions* mConditions;
    UICI::IMIEMapAction* mMap = nullptr;
};

} // namespace UIMRX
