// The stitch-regulator window's bindings of the function-button card: the
// length-control column's models, the grid's indicators and the sewing
// sub-application's actions it runs.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/uicsew/cuiactionsewcontrol.h"
#include "ui/uicsew/cuiactionsewstitchsettings.h"
#include "ui/uicsew/cuicsewmodelhaslengthcontrolfeature.h"
#include "ui/uicsew/cuicsewmodelismanualsegmentfeatureactive.h"
#include "ui/uicsew/cuicsewparametermodels.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifmaxvaluemodel.h"
#include "ui/uif/cuifmultipleselectedpresentationmodel.h"
#include "ui/uif/cuifvaluetoenabledmodel.h"
#include "ui/uimrx/cuisewmodelattributeschanged.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    // Parameter ids as getParamAdapter() takes them. Two of them may feed one binding, as 520 and
    // 521 do for eFnElongation.
    constexpr std::int32_t kCombinationRepeat = 22;
    constexpr std::int32_t kUpperFeedActivated = 325;
    constexpr std::int32_t kCombinationAngle = 338;
    constexpr std::int32_t kElongation = 520;
    constexpr std::int32_t kDensity = 521;
    constexpr std::int32_t kSiblingIndex = 562;

    // A model a tree can always hold: a plain one where the source has none.
    UIF::CUIFValueModel* orPlain(UIF::CUIFValueModel* model)
    {
        // Each null source gets a fresh plain model, so two bindings that fall back do not share a
        // value.
        return model != nullptr ? model : new UIF::CUIFDefaultValueModel();
    }

} // namespace

// Maps a binding id of the card to a presentation model. The attributes-changed case hands out a
// shared instance, while the others build a new model on each call, so asking twice gives two
// objects over the same adapters. An id that is not listed gives nullptr.
UIF::CUIFPresentationModel* CUIWinVSR::bindFunctionsModel(std::int32_t binding)
{
    switch (binding) {
    case vsr::eFnAttributesChanged:
        return CUISewModelAttributesChanged::getInstance();
    case vsr::eFnElongation:
        return new UIF::CUIFMultipleSelectedPresentationModel(getParamAdapter(kElongation), getParamAdapter(kDensity));
    case vsr::eFnCombiEdit:
        return new UIF::CUIFMultipleSelectedPresentationModel(
            getParamAdapter(kCombinationRepeat), getParamAdapter(kCombinationAngle));
    // The model compares parameter 325 with 0 and enables on equality: with the upper feed at
    // false the rotation indicators are enabled, with true they are disabled.
    case vsr::eFnUpperFeedOff:
        return new UIF::CUIFValueToEnabledModel(
            getParamAdapter(kUpperFeedActivated), UIF::CUIFValueToEnabledModel::eEqual, 0.0F);
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinVSR::bindFunctionsValue(std::int32_t binding)
{
    const UICSew::CUICSewAppParts& parts = mOwner.getParts();
    switch (binding) {
    // Each column button steps a model of its own.
    case vsr::eFnLengthMode0:
        // The argument is the mode number itself, not the position in the column: the five buttons
        // stand for 0, 1, 2, 5 and 6.
        return new UICSew::CUICSewModelLengthControlMode(0);
    case vsr::eFnLengthMode1:
        return new UICSew::CUICSewModelLengthControlMode(1);
    case vsr::eFnLengthMode2:
        return new UICSew::CUICSewModelLengthControlMode(2);
    case vsr::eFnLengthMode5:
        return new UICSew::CUICSewModelLengthControlMode(5);
    case vsr::eFnLengthMode6:
        return new UICSew::CUICSewModelLengthControlMode(6);
    case vsr::eFnDarning:
        return UICSew::CUICSewModelIsDarningStitch::getInstance();
    case vsr::eFnManualSegment:
        // The feature models come from the sewing application's parts and may be null, hence
        // orPlain() here and for eFnHasLengthControl.
        return orPlain(parts.getManualSegmentFeatureModel());
    case vsr::eFnHasLengthControl:
        return orPlain(parts.getHasLengthControlFeatureModel());
    case vsr::eFnBalance:
        return new UICSew::CUICSewModelBalanceFFYFFXUFY();
    // A maximum index of 1 leads to the two-picture deck, 2 to the three-picture deck and 0 to
    // none.
    case vsr::eFnSiblingLast:
        // Two variants show the two-picture deck, more the three-picture
        // one, a single variant neither.
        return new UIF::CUIFMaxValueModel(getParamAdapter(kSiblingIndex), -1.0F);
    default:
        return nullptr;
    }
}

// The first four actions belong to the sewing application's parts and are passed on as they are,
// null included; the two favourite actions are created anew for each call, differing in the flag
// alone.
UIF::IUIFActionCB* CUIWinVSR::bindFunctionsAction(std::int32_t binding)
{
    const UICSew::CUICSewAppParts& parts = mOwner.getParts();
    switch (binding) {
    case vsr::eFnRemovePattern:
        return parts.getRemovePatternAction();
    case vsr::eFnRemoveAllPatterns:
        return parts.getRemoveAllPatternsAction();
    case vsr::eFnSaveSettings:
        return parts.getSaveStitchSettingsAction();
    case vsr::eFnResetSettings:
        return parts.getResetStitchSettingsAction();
    case vsr::eFnFavouriteOn:
        return new CActionFavourite(true);
    case vsr::eFnFavouriteOff:
        return new CActionFavourite(false);
    default:
        return nullptr;
    }
}

} // namespace UIMRX
