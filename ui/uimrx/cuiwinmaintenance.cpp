#include "ui/uimrx/cuiwinmaintenance.h"

#include "ui/uicutil/cuimodelissubsystemregistered.h"
#include "ui/uicutil/cuimodelmaintenance.h"
#include "ui/uif/cuifpresentationtovaluemodel.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {
    constexpr float kHelpDegrees = 720.0F;
    constexpr float kHelpStep = 0.0F;
} // namespace

CUIWinMaintenance::CUIWinMaintenance(UICUtil::CUIModelMaintenance* model, UICI::IMIEMapAction* map)
    : TWindowBinder(model)
    , mMaintenance(model)
    , mMap(map)
{
}

UIF::CUIFWidget* CUIWinMaintenance::buildLayout() { return buildMaintenancePopup(*this); }

UIF::CUIFPresentationModel* CUIWinMaintenance::getBoundModel(std::int32_t binding)
{
    return binding == maintenancePopup::eBackground ? backgroundImageModel() : nullptr;
}

UIF::CUIFValueModel* CUIWinMaintenance::getBoundValueModel(std::int32_t binding)
{
    switch (binding) {
    case maintenancePopup::eMaintenance:
        return mMaintenance;
    case maintenancePopup::eYFeed:
        return new UIF::CUIFPresentationToValueModel(new UICUtil::CUIModelIsSubSystemRegistered("FFY"));
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinMaintenance::getBoundAction(std::int32_t binding)
{
    switch (binding) {
    case maintenancePopup::eConfirm:
        return mMaintenance->getConfirmAction();
    case maintenancePopup::eCleanThreadCatcher:
        return mMaintenance->getCleanThreadCatcherAction();
    case maintenancePopup::eSewingIdle:
        return mMaintenance->getSewingIdleAction();
    case maintenancePopup::ePushScroll:
        return new CActionPushScroll(mMap, kHelpDegrees, kHelpStep, kHelpDegrees, kHelpStep);
    case maintenancePopup::ePopScroll:
        return popBothEncoders(mMap);
    default:
        return nullptr;
    }
}

} // namespace UIMRX
