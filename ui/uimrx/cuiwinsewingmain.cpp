// The main sewing screen's bindings of the sewing window: the side bar's
// models and actions (each copy of the bar asks for its own), the home
// menu's, the pattern lists' and the centre panel's.
#include "ui/uimrx/cuiwinsewing.h"

#include "frame/sym/csystemmgr.h"
#include "parameters/pari/paramids.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/uiciclock.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewparametermodels.h"
#include "ui/uicsew/cuicsewmodelhaslengthcontrolfeature.h"
#include "ui/uicsew/cuicsewmodelismanualsegmentfeatureactive.h"
#include "ui/uicsew/cuicsewmodelstitchlength.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uicsew/iuicsewmodelhistory.h"
#include "ui/uici/imiemapaction.h"
#include "ui/uif/cuifincrementedvaluemodel.h"
#include "ui/uif/cuifmultipliedvaluemodel.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uicutil/catalogmodels.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uicutil/cmodelparamtobitmap.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uicutil/cuimodelfoot.h"
#include "ui/uicutil/cuimodelmodifiedpercentage.h"
#include "ui/uicutil/cuimodelvectorparam.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifmultipleselectedpresentationmodel.h"
#include "ui/uif/cuifselectedvaluemodel.h"
#include "ui/uif/cuifvaluemodelcomparison.h"
#include "ui/uif/cuifvaluestatemodel.h"
#include "ui/uicutil/cuimodelissubsystemregistered.h"
#include "ui/uicsew/cuiactionsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshot.h"
#include "ui/uicsew/cuistitcheditor.h"
#include "ui/uif/cuifactionselectvalue.h"
#include "ui/uif/cuifpresentationtovaluemodel.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uimrx/cuimodellowerbobbinfilllevel.h"
#include "ui/uimrx/cuisewmodelpatternnotatbegin.h"
#include "ui/uimrx/uimrxpatterntypeicons.h"
#include "ui/uimrx/uimrxscreens_gen.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxcentrepanel.h"
#include "ui/uimrx/uimrxstatusbar.h"

#include <utility>

namespace UIMRX {

namespace {

    // Both "open personal" actions below use this device name, one on the personal catalogue and
    // one on the main catalogue.
    constexpr const char* kPersonalDevice = "Personal";
    // Format and step belong together: the text has one decimal, and the step of 0.1 goes to the
    // same text model. Changing the precision means changing both.
    constexpr const char* kTenths = "%.1f";
    constexpr float kTenth = 0.1F;

    constexpr const char* kFabricFeedX = "FFX";
    // The stitch view that draws into the centre panel's shown card.
    constexpr const char* kCombiView = "CombiView";
    // The number handed to the stitch editor when the button is pressed; the editor picks its
    // action by it.
    constexpr std::int32_t kPirelformAction = 20;

    // Indexed by a key's binding minus eNumberKey0, so the digits must stay in ascending order and
    // the ten key bindings must stay consecutive.
    constexpr const char* kDigits[] = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" };

} // namespace


// Answers a binding id with the presentation model its widget shows. Some cases build a new model
// at each call, others hand out one that already exists, so a caller must not assume either. An id
// that is not listed gives null.
UIF::CUIFPresentationModel* CUIWinSewing::bindMainModel(std::int32_t binding)
{
    switch (binding) {
    case sewing::eSideNeedle:
        return statusbar::needle();
    case sewing::eSideSelectable:
        return statusbar::selectable(*this);
    case sewing::eSideFoot:
        return statusbar::foot();
    case sewing::eSideTime:
        return statusbar::time();
    case sewing::eSidePlateAlert:
        return statusbar::plateAlert();
    case sewing::eNumberText:
        return getSewControl() != nullptr ? getSewControl()->getPatternNumberText() : nullptr;
    case sewing::eFootPicture:
        // Goes through the side bar's case again, so that the foot on the main screen and the one
        // in the bar come from one source. The next case does the same for the selectable state.
        return bindMainModel(sewing::eSideFoot);
    case sewing::eSelectable:
        return bindMainModel(sewing::eSideSelectable);
    case sewing::eWidthText:
        return centrepanel::widthText(*this);
    case sewing::eLengthText:
        return centrepanel::lengthText(*this, mOwner.getParts().getStitchLengthModel());
    case sewing::eOverallLengthText:
        return centrepanel::overallLengthText(*this);
    case sewing::eStitchLength:
        return mOwner.getParts().getStitchLengthModel();
    case sewing::eCombiWidthText:
        // The overall width supplies the number and the horizontal scale goes in as the state. The
        // outer model then turns the result into text with one decimal.
        return new UIF::CUIFNumericTextPresentationModel(
            new UIF::CUIFValueStateModel(
                getParamAdapter(PARI::SEW_COMBINATION_OVERALL_WIDTH), getParamAdapter(PARI::SEW_SCALE_X)),
            kTenths, kTenth);
    case sewing::eCombiLengthText: {
        UICSew::CUICSewModelStitchLength* length = mOwner.getParts().getStitchLengthModel();
        // With a stitch length model the state comes from that model, given for both operands;
        // otherwise it is the vertical scale parameter. The cast gives the two branches of the
        // conditional a common pointer type, without which it would not compile.
        UIF::CUIFPresentationModel* state = length != nullptr
            ? static_cast<UIF::CUIFPresentationModel*>(new UIF::CUIFMultipleSelectedPresentationModel(length, length))
            : getParamAdapter(PARI::SEW_SCALE_Y);
        // Unlike the width above, this model is returned without a numeric text model around it,
        // so kTenths does not apply here.
        return new UIF::CUIFValueStateModel(getParamAdapter(PARI::SEW_COMBINATION_OVERALL_LENGTH), state);
    }
    case sewing::eNeedleOffset:
        return centrepanel::needleOffset(*this);
    case sewing::eNotAtBegin:
        return CUISewModelPatternNotAtBegin::getInstance();
    default:
        return nullptr;
    }
}

// Answers a binding id with a value model in three stages: ids that need no sewing control, ids
// that need the control, and ids that need its combination preview. A new id belongs in the
// earliest stage that can serve it, or it yields nothing while a later object is absent.
UIF::CUIFValueModel* CUIWinSewing::bindMainValue(std::int32_t binding)
{
    switch (binding) {
    case sewing::eSideTension:
        return statusbar::tension(*this);
    case sewing::eSideTensionLevel:
        return statusbar::tensionLevel(*this, true);
    case sewing::eSideBobbinLow:
        return statusbar::bobbinLow();
    case sewing::eSideFillLevel:
        return statusbar::fillLevel();
    case sewing::eSideAlarm:
        return statusbar::alarm(false);
    case sewing::eSidePlateWide:
        return statusbar::plateWide(*this);
    case sewing::eSidePlateWidth:
        return statusbar::plateWidest(*this);
    case sewing::eSidePlateName:
        return statusbar::plateName();
    case sewing::eManualSegment:
        return mOwner.getParts().getManualSegmentFeatureModel();
    case sewing::eDarning:
        return UICSew::CUICSewModelIsDarningStitch::getInstance();
    // Picks the card of the action column by arithmetic: segment + feature * balance. With segment
    // 0, feature 1 and balance 0 the sum is 0, the dialog button; opening the balance makes it 1.
    // An active manual segment adds one more.
    case sewing::eActionColumn: {
        UIF::CUIFValueModel* segment = mOwner.getParts().getManualSegmentFeatureModel();
        UIF::CUIFValueModel* feature = mOwner.getParts().getHasLengthControlFeatureModel();
        UIF::CUIFValueModel* balance = getBoundValueModel(sewing::eBalanceOpen);
        // The sum needs all three operands. If one is null, a plain default model stands in, so
        // the deck still has something to follow.
        if (segment == nullptr || feature == nullptr || balance == nullptr)
            return new UIF::CUIFDefaultValueModel();
        return new UIF::CUIFIncrementedValueModel(segment, new UIF::CUIFMultipliedValueModel(feature, balance));
    }
    case sewing::eAttributesDiffer:
        return new UIF::CUIFSelectedValueModel(UICSew::CUICSewModelAttributesChanged::getInstance(), false);
    case sewing::eHasFabricFeedX:
        // Without a system manager (a window on its own) no component is there.
        if (!SYM::CSystemMGR::hasInstance())
            return new UIF::CUIFDefaultValueModel();
        // The registration check is a presentation model, while the deck needs a value, hence the
        // adapter around it.
        return new UIF::CUIFPresentationToValueModel(new UICUtil::CUIModelIsSubSystemRegistered(kFabricFeedX));
    default:
        break;
    }
    UICSew::CUICSewControl* control = getSewControl();
    if (control == nullptr)
        return nullptr;
    switch (binding) {
    case sewing::eStitchCategory:
        return control->getStitchCategoryModel();
    case sewing::eSelectionType:
        return control->getSelectionTypeModel();
    case sewing::ePatternEntries:
        return control->getMainCatalog();
    case sewing::eParentFolder:
        return control->getMainCatalog() != nullptr ? control->getMainCatalog()->getGoToParentModel() : nullptr;
    case sewing::eHistoryEntries:
        // The history is reached through its own interface. The cast gives null both when there is
        // no history and when its class is not a value model.
        return dynamic_cast<UIF::CUIFValueModel*>(control->getHistory());
    default:
        break;
    }
    // The cast gives null for an absent snapshot as well as for one of another class, so the
    // single test below covers both.
    auto* combination = dynamic_cast<UICSew::CUICSewStitchSnapshotCombination*>(control->getCombinationSnapshot());
    const bool previewModel = binding == sewing::eSelectedPattern || binding == sewing::eAllSelected
        || binding == sewing::eCombination || binding == sewing::ePatternPosition;
    // Without a preview its decks and lists stand on a plain model.
    if (combination == nullptr)
        return previewModel ? new UIF::CUIFDefaultValueModel() : nullptr;
    switch (binding) {
    case sewing::eSelectedPattern:
        return combination->getSelectedPatternModel();
    case sewing::eAllSelected:
        return combination->getAllPatternsSelectedModel();
    case sewing::eCombination:
        return combination;
    case sewing::ePatternPosition:
        return combination->getPatternPositionModel();
    default:
        return nullptr;
    }
}

// Answers a binding id with the action a button runs, or null if the id is unknown or the object
// the action works on is absent. The groups are tried in turn, and those ahead of the control
// check work without a sewing control.
UIF::IUIFActionCB* CUIWinSewing::bindMainAction(std::int32_t binding)
{
    if (binding == sewing::eSideClockWindow)
        return statusbar::clockWindow();
    switch (binding) {
    case sewing::eNeedleCentre:
        return centrepanel::needleCentre(*this);
    case sewing::eRewind:
        return getRewindToStartAction();
    case sewing::eCombiViewFocus:
        // Capture and release look the view up by the same name, so both act on one view object.
        // Different names would leave the focus with the first view.
        return new UICSew::CUICSewStitchView::CActionCaptureFocus(
            UICSew::CUICSewStitchView::getOrCreateView(kCombiView));
    case sewing::eCombiViewRelease:
        return new UICSew::CUICSewStitchView::CActionReleaseFocus(
            UICSew::CUICSewStitchView::getOrCreateView(kCombiView));
    case sewing::ePirelformStart: {
        // Only with the editor's module; the button then still opens its screen.
        UICSew::CUIStitchEditor* editor = getStitchEditor();
        // A press selects the value 1 on the editor's action model, which makes the editor run
        // action 20.
        return editor != nullptr
            ? new UIF::CUIFActionSelectValue(new UICSew::CUIStitchEditor::CModelAction(editor, kPirelformAction), 1.0F)
            : nullptr;
    }
    default:
        break;
    }
    // The preview's icons of four pattern types, in the order registered.
    for (const SPatternTypeIcon& icon : kPatternTypeIcons) {
        // Translates a pattern type into its binding id. The last branch takes every type other
        // than 31, 35 and 32, so a further type in the table needs its own branch here, or it
        // would share the id of type 44.
        const std::int32_t id = icon.patternType == 31 ? sewing::eTypeIcon31
            : icon.patternType == 35                   ? sewing::eTypeIcon35
            : icon.patternType == 32                   ? sewing::eTypeIcon32
                                                       : sewing::eTypeIcon44;
        if (binding == id)
            return new UICSew::CUICSewStitchSnapshot::CActionSetPatternTypeIcon(icon.patternType, icon.provider());
    }
    UICSew::CUICSewControl* control = getSewControl();
    if (control == nullptr)
        return nullptr;
    // May be null even with a control present, so each number action below checks it before use.
    UICUtil::CUIModelText* number = control->getPatternNumberText();
    // The range check keeps the index within kDigits: eNumberKey0 + 7 picks "7", which the action
    // appends to the pattern number.
    if (binding >= sewing::eNumberKey0 && binding <= sewing::eNumberKey9)
        return number != nullptr ? new UICUtil::CUIModelText::CActionAddText(number, kDigits[binding - sewing::eNumberKey0])
                                 : nullptr;
    using Catalog = UICUtil::CUIStorageDeviceCatalog;
    switch (binding) {
    case sewing::eOpenPersonalFiles:
        return control->getPersonalCatalog() != nullptr
            ? new Catalog::CActionOpenDevice(control->getPersonalCatalog(), kPersonalDevice, PARI::CParameterPtr(), false)
            : nullptr;
    case sewing::eOpenPersonalPatterns:
        return control->getMainCatalog() != nullptr
            ? new Catalog::CActionOpenDevice(control->getMainCatalog(), kPersonalDevice, PARI::CParameterPtr(), false)
            : nullptr;
    case sewing::eClearFilter:
        // An empty parameter pointer as the filter property stands for no filter.
        return control->getMainCatalog() != nullptr
            ? new Catalog::CActionSetFilterProperty(control->getMainCatalog(), PARI::CParameterPtr())
            : nullptr;
    case sewing::eNumberClear:
        return number != nullptr ? new UICUtil::CUIModelText::CActionClear(number) : nullptr;
    case sewing::eNumberBackspace:
        return number != nullptr ? new UICUtil::CUIModelText::CActionBackSpace(number) : nullptr;
    case sewing::eNumberFinished:
        return number != nullptr ? new UICUtil::CUIModelText::CActionFinished(number) : nullptr;
    default:
        return nullptr;
    }
}

// Answers the ids whose actions need the touch position: choosing a pattern in the preview and the
// delete gesture. Other ids give null.
UIF::IUIFActionPosCB* CUIWinSewing::bindMainPosition(std::int32_t binding)
{
    UICSew::CUICSewControl* control = getSewControl();
    // Tests the control before asking it for the snapshot; the cast then also drops a snapshot
    // that is not a combination.
    auto* combination = control != nullptr
        ? dynamic_cast<UICSew::CUICSewStitchSnapshotCombination*>(control->getCombinationSnapshot())
        : nullptr;
    switch (binding) {
    case sewing::eSelectPattern:
        return combination != nullptr ? new UICSew::CUICSewStitchSnapshotCombination::CActionSelectPattern(combination)
                                      : nullptr;
    case sewing::eDeleteGesture:
        // The gesture is offered only where the window has a remove action, so items get no delete
        // gesture when nothing could carry it out.
        return getRemovePatternAction() != nullptr ? createGestureDeleteAction() : nullptr;
    default:
        return nullptr;
    }
}

} // namespace UIMRX
