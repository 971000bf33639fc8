#pragma once

#include "ui/uicutil/iuiwinbobbinwinderspeed.h"
#include "ui/uimrx/iscreenbinder.h"

namespace UICI {
class IMIEMapAction;
}

namespace UIMRX {

// The bobbin-winder popup: winding speed, automatic winding to a fill level
// or manual winding while a button is held, and an information page. Its
// closing saves the parameter settings.
class CUIWinBobbinWinderSpeed : public TWindowBinder<UICUtil::IUIWinBobbinWinderSpeed> {
public:
    static constexpr std::int32_t kSpeed = 258;

    // The map may be none: the speed dial then takes no knobs.
    CUIWinBobbinWinderSpeed(UICUtil::CUIModelBobbinWinderSpeed* model, UICI::IMIEMapAction* map);

    UIF::CUIFWidget* buildLayout() override;

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override;
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t) override { return nullptr; }
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;

private:
    UICI::IMIEMapAction* mMap;
};

} // namespace UIMRX
