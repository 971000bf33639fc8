// The stitch-regulator screens' bindings beyond the frame's: the navigation
// bar's models and actions (each copy of the bar asks for its own).
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/uimrx/uimrxscreens_gen.h"
#include "ui/uimrx/uimrxstatusbar.h"

namespace UIMRX {

UIF::CUIFPresentationModel* CUIWinVSR::bindMainModel(std::int32_t binding)
{
    switch (binding) {
    case vsr::eNavNeedle:
        return statusbar::needle();
    case vsr::eNavSelectable:
        return statusbar::selectable(*this);
    case vsr::eNavFoot:
        return statusbar::foot();
    case vsr::eNavTime:
        return statusbar::time();
    case vsr::eNavPlateAlert:
        return statusbar::plateAlert();
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinVSR::bindMainValue(std::int32_t binding)
{
    switch (binding) {
    case vsr::eNavTension:
        return statusbar::tension(*this);
    case vsr::eNavTensionLevel:
        // The level follows the tension at once.
        return statusbar::tensionLevel(*this, false);
    case vsr::eNavBobbinLow:
        return statusbar::bobbinLow();
    case vsr::eNavFillLevel:
        return statusbar::fillLevel();
    case vsr::eNavAlarm:
        // The alarm card while the time model is active.
        return statusbar::alarm(true);
    case vsr::eNavPlateWide:
        return statusbar::plateWide(*this);
    case vsr::eNavPlateWidth:
        return statusbar::plateWidest(*this);
    case vsr::eNavPlateName:
        return statusbar::plateName();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinVSR::bindMainAction(std::int32_t binding)
{
    return binding == vsr::eNavClockWindow ? statusbar::clockWindow() : nullptr;
}

} // namespace UIMRX
