// The setup window's bindings of the service pages: the update start/stop
// and state models of the sub-application, and the timed start of an
// update operation.

#include "ui/uif/cuifactionselectvalue.h"
#include "ui/uimrx/cuiwinsetup.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

UIF::CUIFValueModel* CUIWinSetup::bindServiceValue(std::int32_t binding)
{
    switch (binding) {
    case setup::eUpdateStartStop:
        return getUpdateStartStopModel();
    case setup::eUpdateState:
        return getUpdateStateModel();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinSetup::bindServiceAction(std::int32_t binding)
{
    if (binding != setup::eStartUpdate)
        return nullptr;
    // A start: the start/stop model sends the start command on any value
    // but 0.
    UIF::CUIFValueModel* startStop = getUpdateStartStopModel();
    return startStop != nullptr ? new UIF::CUIFActionSelectValue(startStop, 1.0F) : nullptr;
}

} // namespace UIMRX
