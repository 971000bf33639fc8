// The bindings of the step screens of the sub-mode deck: the operator's
// confirmations with their visibility, the test's start/stop model and the
// service reset of the maintenance notes.

#include "ui/uicsrc/cuiactionfilldealerdatafromfile.h"
#include "ui/uimrx/cuiwinservice.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

UIF::CUIFPresentationModel* CUIWinService::bindStepModel(std::int32_t binding)
{
    switch (binding) {
    case service::eOkModel:
        return getUserOkModel();
    case service::eCancelModel:
        return getUserCancelModel();
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinService::bindStepValue(std::int32_t binding)
{
    return binding == service::eStartStop ? getTestStartStopModel() : nullptr;
}

UIF::IUIFActionCB* CUIWinService::bindStepAction(std::int32_t binding)
{
    switch (binding) {
    case service::eConfirmOk:
        return getUserOkAction();
    case service::eConfirmCancel:
        return getUserCancelAction();
    case service::eServiceReset:
        return new UICSrc::CUIActionResetServiceStitches();
    default:
        return nullptr;
    }
}

} // namespace UIMRX
