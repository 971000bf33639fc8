// The stitch-regulator window's bindings of the main screen's centre panel:
// the size and length texts, the needle position, the darning and
// attribute decks, the sub-mode and the switch between free-hand and
// regulated sewing.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/uicsew/cuicsewparametermodels.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uif/cuifselectedvaluemodel.h"
#include "ui/uimrx/cuisewmodelattributeschanged.h"
#include "ui/uimrx/uimrxcentrepanel.h"
#include "ui/uimrx/uimrxscreens_gen.h"
#include "ui/uimrx/uimrxstatusbar.h"

namespace UIMRX {

namespace {

    // The stitch-regulator run mode and its two sewing sub-modes.
    constexpr std::int32_t kStitchRegulator = 6;
    constexpr std::int32_t kFreeHand = 5;
    constexpr std::int32_t kRegulated = 6;

} // namespace

UIF::CUIFPresentationModel* CUIWinVSR::bindCentreModel(std::int32_t binding)
{
    switch (binding) {
    case vsr::eCentreWidthText:
        return centrepanel::widthText(*this);
    case vsr::eCentreLengthText:
        return centrepanel::lengthText(*this, mOwner.getParts().getStitchLengthModel());
    case vsr::eCentreOverallLength:
        return centrepanel::overallLengthText(*this);
    case vsr::eCentreNeedleOffset:
        return centrepanel::needleOffset(*this);
    case vsr::eCentreFoot:
        return statusbar::foot();
    case vsr::eCentreSelectable:
        return statusbar::selectable(*this);
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinVSR::bindCentreValue(std::int32_t binding)
{
    switch (binding) {
    case vsr::eCentreDarning:
        return UICSew::CUICSewModelIsDarningStitch::getInstance();
    case vsr::eCentreSubMode:
        return getSubModeModel();
    case vsr::eCentreAttributesDiffer:
        return new UIF::CUIFSelectedValueModel(CUISewModelAttributesChanged::getInstance(), false);
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinVSR::bindCentreAction(std::int32_t binding)
{
    switch (binding) {
    case vsr::eCentreNeedleCentre:
        return centrepanel::needleCentre(*this);
    case vsr::eCentreFreeHand:
    case vsr::eCentreRegulated: {
        UICUtil::CUIActionInvokeSYMModeFactory* modes = mOwner.getParts().getModeFactory();
        if (modes == nullptr)
            return nullptr;
        return modes->createModeAction(kStitchRegulator, binding == vsr::eCentreFreeHand ? kFreeHand : kRegulated);
    }
    default:
        return nullptr;
    }
}

} // namespace UIMRX
