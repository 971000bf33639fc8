#pragma once

#include "ui/uicutil/iuiwinmaintenance.h"
#include "ui/uimrx/iscreenbinder.h"

namespace UICI {
class IMIEMapAction;
}

namespace UIMRX {

// The maintenance popup: one page per care step that is due (lubrication,
// service, cleaning of the thread catcher in two steps), each with its help
// page that the knobs scroll.
class CUIWinMaintenance : public TWindowBinder<UICUtil::IUIWinMaintenance> {
public:
    // The map may be none: the help pages then take no knobs.
    CUIWinMaintenance(UICUtil::CUIModelMaintenance* model, UICI::IMIEMapAction* map);

    UIF::CUIFWidget* buildLayout() override;

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override;
    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override;
    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override;

private:
    UICUtil::CUIModelMaintenance* mMaintenance;
    UICI::IMIEMapAction* mMap;
};

} // namespace UIMRX
