// The sewing window's models and actions of the stitch-settings dialog and
// the stitch-size dialogs, by the bindings of their screen tables.
#include "ui/uimrx/cuiwinsewing.h"

#include "ui/uimrx/cuisewmodelattributeschanged.h"

#include "frame/sym/csystemmgr.h"
#include "ui/uicsew/cuiactionsewcontrol.h"
#include "ui/uicsew/cuiactionsewstitchsettings.h"
#include "ui/uicsew/cuicsewapp.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewmodelhaslengthcontrolfeature.h"
#include "ui/uicsew/cuicsewmodelismanualsegmentfeatureactive.h"
#include "ui/uicsew/cuicsewmodelstitchlength.h"
#include "ui/uicsew/cuicsewparametermodels.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicutil/cuimodelissubsystemregistered.h"
#include "ui/uicutil/cuimodelpointer.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uif/cuifactionselectvalue.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifincrementedvaluemodel.h"
#include "ui/uif/cuifmultipliedvaluemodel.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uif/cuifmultipleselectedpresentationmodel.h"
#include "ui/uif/cuifpresentationtovaluemodel.h"
#include "ui/uif/cuifvaluemodelcomparison.h"
#include "ui/uif/cuifvaluetoenabledmodel.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    // Comparisons and quantities of a value model comparison.
    constexpr std::int32_t kGreater = 3;
    constexpr std::int32_t kGreaterOrEqual = 4;
    constexpr std::int32_t kMaximum = 2;
    constexpr std::int32_t kValue = 3;
    // A machine whose width range reaches no further is a narrow one.
    constexpr float kNarrowWidthRange = 2.75F;
    // Millimetres of one unit of the width and length scales.
    constexpr float kNarrowMillimetres = 5.5F;
    // One width value reads differently by scale: 1.0 is shown as 5.5 on the narrow scale and as
    // 9.0 on this one.
    constexpr float kWideMillimetres = 9.0F;
    constexpr float kLengthMillimetres = 6.0F;

    // A model a tree can always hold: a plain one where the source has none.
    UIF::CUIFValueModel* orPlain(UIF::CUIFValueModel* model)
    {
        // Each fallback is a model of its own, so two bindings without a source share no value.
        // The result does not tell the caller whether it got the source's model or a new one.
        return model != nullptr ? model : new UIF::CUIFDefaultValueModel();
    }

} // namespace

// Null when there is no sewing control, and also when the control's snapshot is of another kind.
// The snapshot is looked up again at each call, so a binding holds on to what was there when it
// was made.
UICSew::CUICSewStitchSnapshotCombination* CUIWinSewing::combinationPreview() const
{
    UICSew::CUICSewControl* control = getSewControl();
    return control != nullptr ? dynamic_cast<UICSew::CUICSewStitchSnapshotCombination*>(control->getCombinationSnapshot())
                              : nullptr;
}

UIF::CUIFPresentationModel* CUIWinSewing::selectedOf(std::int32_t first, std::int32_t second)
{
    return new UIF::CUIFMultipleSelectedPresentationModel(getParamAdapter(first), getParamAdapter(second));
}

UIF::CUIFPresentationModel* CUIWinSewing::scaledText(std::int32_t id, float factor, const char* format, float step)
{
    return new UIF::CUIFNumericTextPresentationModel(
        new UIF::CUIFMultipliedValueModel(getParamAdapter(id), factor), format, step);
}

// Makes a fresh model per call, so the long and the short label each stand on their own one while
// both follow parameter 167.
UIF::CUIFValueModel* CUIWinSewing::buttonholeLess2()
{
    return new UIF::CUIFIncrementedValueModel(getParamAdapter(167), -2.0F);
}

// The action is tied to the control present at this moment. Without a control there is nothing to
// act on and the result is null.
UIF::IUIFActionCB* CUIWinSewing::utilityPattern(std::int32_t pattern)
{
    UICSew::CUICSewControl* control = getSewControl();
    return control != nullptr ? UICSew::CUICSewControl::CActionSelectUtilityPattern::create(control, pattern) : nullptr;
}

// Two kinds of absence are kept apart here: a binding that is known but has no source gets a plain
// model through orPlain, while an id outside this switch gives null.
UIF::CUIFValueModel* CUIWinSewing::bindSettingsValue(std::int32_t binding)
{
    const UICSew::CUICSewAppParts& parts = mOwner.getParts();
    switch (binding) {
    case sewing::eAllSelected: {
        UICSew::CUICSewStitchSnapshotCombination* preview = combinationPreview();
        return orPlain(preview != nullptr ? preview->getAllPatternsSelectedModel() : nullptr);
    }
    case sewing::eSelectionType:
        return orPlain(getSelectionTypeModel());
    // The mode bindings differ only in the number handed over, which has to match the number in
    // the binding's name.
    case sewing::eLengthMode0:
        return new UICSew::CUICSewModelLengthControlMode(0);
    case sewing::eLengthMode1:
        return new UICSew::CUICSewModelLengthControlMode(1);
    case sewing::eLengthMode2:
        return new UICSew::CUICSewModelLengthControlMode(2);
    case sewing::eLengthMode5:
        return new UICSew::CUICSewModelLengthControlMode(5);
    case sewing::eLengthMode6:
        return new UICSew::CUICSewModelLengthControlMode(6);
    case sewing::eManualSegment:
        return orPlain(parts.getManualSegmentFeatureModel());
    case sewing::eHasLengthControl:
        return orPlain(parts.getHasLengthControlFeatureModel());
    case sewing::eHasPatternNumber:
        return UICSew::CUICSewModelHasPatternNumber::getInstance();
    case sewing::eNbcPresent:
        // Without a system manager no subsystem is registered.
        if (!SYM::CSystemMGR::hasInstance())
            return new UIF::CUIFDefaultValueModel();
        // The registration model is a presentation model, so it is wrapped to be read as a value.
        return new UIF::CUIFPresentationToValueModel(new UICUtil::CUIModelIsSubSystemRegistered("NBC"));
    case sewing::eBalanceCell:
        return new UICSew::CUICSewModelBalanceFFYFFXUFY();
    // The nested increments add three on/off values. With all of them at 0 the sum is 0; parameter
    // 120 or 81 alone makes it 1, and the balance page then changes to its side-way view.
    case sewing::eBalanceSum:
        return new UIF::CUIFIncrementedValueModel(
            new UIF::CUIFIncrementedValueModel(getParamAdapter(120), getParamAdapter(81)),
            orPlain(parts.getHasLengthControlFeatureModel()));
    case sewing::eOrientationPointer:
        return new UICUtil::CUIModelPointer(getParamAdapter(334), 180.0F);
    case sewing::eHoleLess2:
        return buttonholeLess2();
    // Looks at the maximum of parameter 196, not at its value. The comparison is strict: a maximum
    // of 2.75 still counts as narrow, 2.76 as wide.
    case sewing::eWidthWide:
        return new UIF::CUIFValueModelComparison(getParamAdapter(196), kGreater, kNarrowWidthRange, kMaximum);
    // Here the value itself counts and the limit belongs to the range: a length of 0.99 hides the
    // resize column, 1.0 shows it.
    case sewing::eResizeShown:
        return new UIF::CUIFValueModelComparison(getParamAdapter(216), kGreaterOrEqual, 1.0F, kValue);
    case sewing::eTaperingStyles:
        return UICSew::CUICSewModelTaperingStyles::getInstance();
    case sewing::eCombiPointer:
        return new UICUtil::CUIModelPointer(getParamAdapter(338), 180.0F);
    default:
        return nullptr;
    }
}

// Follows the same rule as bindSettingsValue: null stands for an id this switch does not serve.
// Some results are shared instances, others are made anew for each call.
UIF::CUIFPresentationModel* CUIWinSewing::bindSettingsModel(std::int32_t binding)
{
    switch (binding) {
    case sewing::eAttributesChanged:
        return UICSew::CUICSewModelAttributesChanged::getInstance();
    case sewing::eSewAttributesChanged:
        return CUISewModelAttributesChanged::getInstance();
    // Both places stand on the one selected-pattern model of the preview, so they change together.
    // A value model is accepted as a presentation model, which lets orPlain supply the fallback.
    case sewing::ePatternCrumb:
    case sewing::eBalancePreview: {
        UICSew::CUICSewStitchSnapshotCombination* preview = combinationPreview();
        return orPlain(preview != nullptr ? preview->getSelectedPatternModel() : nullptr);
    }
    // Enabled while parameter 325 equals 0, so switching it on disables the widgets bound here.
    case sewing::eUpperFeedOff:
        return new UIF::CUIFValueToEnabledModel(getParamAdapter(325), UIF::CUIFValueToEnabledModel::eEqual, 0.0F);
    case sewing::eElongationCell:
        return selectedOf(520, 521);
    case sewing::eCombiEditCell:
        return selectedOf(22, 338);
    case sewing::eDistortionCell:
        return selectedOf(617, 618);
    // The text is rounded to the step after the subtraction: 12.3 less 2 is 10.3 and reads "10.5
    // mm".
    case sewing::eHoleLess2Text:
        return new UIF::CUIFNumericTextPresentationModel(buttonholeLess2(), "%.1f mm", 0.5F);
    case sewing::eHoleText:
        return new UIF::CUIFNumericTextPresentationModel(getParamAdapter(167), "%.1f mm", 0.5F);
    case sewing::eHoleLess2Short:
        return new UIF::CUIFNumericTextPresentationModel(buttonholeLess2(), "%.1f", 0.5F);
    case sewing::eSlitText:
        return new UIF::CUIFNumericTextPresentationModel(getParamAdapter(128), "%.1f mm", 0.1F);
    // Parameter 520 is a factor, so 1.5 becomes 150 and reads "150 %". The doubled percent sign in
    // the format prints a single one.
    case sewing::eElongationText:
        return new UIF::CUIFNumericTextPresentationModel(
            new UIF::CUIFMultipliedValueModel(getParamAdapter(520), 100.0F), "%.0f %%", 1.0F);
    // With the factor of 4 a parameter value of 0.025 reads "0.10".
    case sewing::eDualFeedText:
        return new UIF::CUIFNumericTextPresentationModel(
            new UIF::CUIFMultipliedValueModel(getParamAdapter(408), 4.0F), "%.2f", 0.01F);
    case sewing::eRepeatText:
        return getRepeatCountText();
    case sewing::eNumberText:
        return getPatternNumberText();
    // The narrow and the wide text exist side by side on parameter 215. Nothing here chooses
    // between them; that is left to the comparison behind eWidthWide.
    case sewing::eWidthNarrowText:
        return scaledText(215, kNarrowMillimetres, "%.1f", 0.1F);
    case sewing::eWidthWideText:
        return scaledText(215, kWideMillimetres, "%.1f", 0.1F);
    // The combination's width comes from parameter 3, not from 215, but uses the same two
    // millimetre scales.
    case sewing::eCombiWidthNarrowText:
        return scaledText(3, kNarrowMillimetres, "%.1f", 0.1F);
    case sewing::eCombiWidthWideText:
        return scaledText(3, kWideMillimetres, "%.1f", 0.1F);
    case sewing::eCombiSizeLengthText:
        return scaledText(4, kLengthMillimetres, "%.2f", 0.05F);
    case sewing::eDensityText:
        return new UIF::CUIFNumericTextPresentationModel(getParamAdapter(521), "%.2f mm", 0.05F);
    default:
        return nullptr;
    }
}

// Null has two meanings here: an id this switch does not serve, or an action whose control,
// preview or selection type is absent. A caller cannot tell them apart from the result.
UIF::IUIFActionCB* CUIWinSewing::bindSettingsAction(std::int32_t binding)
{
    const UICSew::CUICSewAppParts& parts = mOwner.getParts();
    switch (binding) {
    case sewing::eRemovePattern:
        return parts.getRemovePatternAction();
    case sewing::eRemoveAllPatterns:
        return parts.getRemoveAllPatternsAction();
    case sewing::eSaveSettings:
        return parts.getSaveStitchSettingsAction();
    case sewing::eResetSettings:
        return parts.getResetStitchSettingsAction();
    // One action class serves both directions, and its flag says which of the two a press asks
    // for.
    case sewing::eFavouriteOn:
        return new CActionFavourite(true);
    case sewing::eFavouriteOff:
        return new CActionFavourite(false);
    // The action works on the preview it is given, so it is made only when there is one.
    case sewing::eKeepBalanced: {
        UICSew::CUICSewStitchSnapshotCombination* preview = combinationPreview();
        return preview != nullptr ? new UICSew::CUICSewStitchSnapshotCombination::CActionKeepRecentBalancedSegments(preview, false)
                                  : nullptr;
    }
    // Selecting writes 0 to the selection-type model. No plain model steps in here, since a press
    // on it would reach nobody.
    case sewing::eSelectionTypeZero: {
        UIF::CUIFValueModel* type = getSelectionTypeModel();
        return type != nullptr ? new UIF::CUIFActionSelectValue(type, 0.0F) : nullptr;
    }
    case sewing::eUtility35:
        return utilityPattern(35);
    case sewing::eUtility32:
        return utilityPattern(32);
    case sewing::eUtility31:
        return utilityPattern(31);
    default:
        return nullptr;
    }
}

} // namespace UIMRX
