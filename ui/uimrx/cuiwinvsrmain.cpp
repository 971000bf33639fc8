// The stitch-regulator screens' bindings beyond the frame's: the navigation
// bar's models and actions (each copy of the bar asks for its own), the
// pattern-selection card's and the stitch-size cards'.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/uici/cuiparamadapter.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewmodelstitchlength.h"
#include "ui/uicsew/cuicsewmodelstitchwidth.h"
#include "ui/uicsew/cuicsewparametermodels.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifmultipliedvaluemodel.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uif/cuifvaluemodelcomparison.h"
#include "ui/uimrx/uimrxscreens_gen.h"
#include "ui/uimrx/uimrxstatusbar.h"

namespace UIMRX {

namespace {

    // The first three are parameter ids, the next two the factors that turn parameters 3 and 4
    // into millimetres for display. A width parameter of 0.5 reads 0.5 x 9.0 = 4.5, and a length
    // parameter of 0.5 reads 0.5 x 6.0 = 3.00.
    constexpr std::int32_t kCombinationScaleX = 3;
    constexpr std::int32_t kCombinationScaleY = 4;
    constexpr std::int32_t kScaleMeasureY = 227;
    constexpr float kWidthMillimetres = 9.0F;
    constexpr float kLengthMillimetres = 6.0F;
    constexpr float kMeasureLimit = 6.0F;
    // Both constants are 3 but go to different arguments of the comparison built for
    // eMeasureAbove, so neither can stand in for the other.
    constexpr std::int32_t kGreater = 3;
    constexpr std::int32_t kValue = 3;

} // namespace

// The cast yields null both for no snapshot and for a snapshot of another type, so the callers
// below test the result before they use it.
UICSew::CUICSewStitchSnapshotCombination* CUIWinVSR::combination() const
{
    return dynamic_cast<UICSew::CUICSewStitchSnapshotCombination*>(getCombinationSnapshot());
}

// Ownership is mixed here: getInstance() hands out a shared model, while the new expressions make
// a fresh one at each request and this class keeps no pointer to it. A binding the switch does not
// know gives null.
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
    case vsr::eSelectedPattern: {
        // Without a preview the crumb shows its frame alone.
        UICSew::CUICSewStitchSnapshotCombination* preview = combination();
        if (preview != nullptr && preview->getSelectedPatternModel() != nullptr)
            return preview->getSelectedPatternModel();
        return new UIF::CUIFDefaultPresentationModel();
    }
    case vsr::eAttributesChanged:
        return UICSew::CUICSewModelAttributesChanged::getInstance();
    case vsr::eCombiWidthText:
        return new UIF::CUIFNumericTextPresentationModel(
            new UIF::CUIFMultipliedValueModel(getParamAdapter(kCombinationScaleX), kWidthMillimetres), "%.1f", 0.1F);
    case vsr::eStitchLength:
        return mOwner.getParts().getStitchLengthModel();
    case vsr::eCombiLengthText:
        return new UIF::CUIFNumericTextPresentationModel(
            new UIF::CUIFMultipliedValueModel(getParamAdapter(kCombinationScaleY), kLengthMillimetres), "%.2f", 0.05F);
    default:
        return nullptr;
    }
}

// Resolves a binding in two steps: the first switch serves those that need no sewing control, the
// second those that read it. A new case that calls the control belongs below the null check, since
// the first switch runs before the control is fetched.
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
    case vsr::eHasPatternNumber:
        return UICSew::CUICSewModelHasPatternNumber::getInstance();
    case vsr::eStitchWidth:
        return getStitchWidthModel();
    case vsr::eMeasureAbove:
        // The comparison is strict: a measure of 6.0 leaves the length card's decks on card 0, the
        // live slider, and 6.01 moves them to card 1, the regulated one.
        return new UIF::CUIFValueModelComparison(getParamAdapter(kScaleMeasureY), kGreater, kMeasureLimit, kValue);
    case vsr::eAllSelected: {
        // Without a preview the single-pattern cards stand.
        UICSew::CUICSewStitchSnapshotCombination* preview = combination();
        if (preview != nullptr)
            return preview->getAllPatternsSelectedModel();
        return new UIF::CUIFDefaultValueModel();
    }
    default:
        break;
    }
    UICSew::CUICSewControl* control = getSewControl();
    // Without a sewing control these three bindings stay unbound. An unknown number gives the same
    // null, so a caller cannot tell the two cases apart.
    if (control == nullptr)
        return nullptr;
    switch (binding) {
    case vsr::eCategory:
        return control->getStitchCategoryModel();
    case vsr::eSelectionType:
        return control->getSelectionTypeModel();
    case vsr::ePatternEntries:
        return control->getMainCatalog();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinVSR::bindMainAction(std::int32_t binding)
{
    // The clock window is the one action supplied here; null says that the number is not one of
    // this method's.
    return binding == vsr::eNavClockWindow ? statusbar::clockWindow() : nullptr;
}

} // namespace UIMRX
