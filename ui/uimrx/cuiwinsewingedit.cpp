// The full-screen edit screen's models and actions, as the sewing window
// gives them to the generated builder.
#include "ui/uimrx/cuiwinsewing.h"

#include "ui/uimrx/cuisewmodelattributeschanged.h"

#include "ui/uici/imiemapaction.h"
#include "ui/uicsew/cuiactionsewcontrol.h"
#include "ui/uicsew/cuicsewmodelhaslengthcontrolfeature.h"
#include "ui/uicsew/cuicsewmodelstitchlength.h"
#include "ui/uicsew/cuicsewparametermodels.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uicutil/cuimodelpointer.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifincrementedvaluemodel.h"
#include "ui/uif/cuifmaxvaluemodel.h"
#include "ui/uif/cuifmultipleselectedpresentationmodel.h"
#include "ui/uif/cuifmultipliedvaluemodel.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uif/cuifvaluestatemodel.h"
#include "ui/uif/cuifvaluetoenabledmodel.h"
#include "ui/uif/iuifactioncb.h"
#include "ui/uif/iuifreferencecounted.h"
#include "ui/uimrx/uimrxscreens_gen.h"
#include "ui/uimrx/uimrxbinding.h"

namespace UIMRX {

namespace {

    // Both the zoom binding and the focus action look their view up by this name, so they must
    // keep using the same string. The tests fetch the view with it too.
    constexpr const char* kModifyView = "ModifyView";

} // namespace

// Drops the references that bindEditValue took with assignReference. A slot is filled on first
// need, so some may still be null when the loop reaches them, and dropReference has to accept
// that.
CUIWinSewing::SEditStandIns::~SEditStandIns()
{
    for (UIF::CUIFValueModel*& model : models)
        UIF::dropReference(model);
}

// Gives null both when the window has no snapshot and when the snapshot is of another type, as the
// cast covers the two cases alike. Callers therefore test the result before they use it.
UICSew::CUICSewStitchSnapshotCombination* CUIWinSewing::editCombination() const
{
    return dynamic_cast<UICSew::CUICSewStitchSnapshotCombination*>(getCombinationSnapshot());
}

UIF::CUIFValueModel* CUIWinSewing::bindEditValue(std::int32_t binding)
{
    UICSew::CUICSewStitchSnapshotCombination* combination = editCombination();
    UIF::CUIFValueModel* model = nullptr;
    switch (binding) {
    case sewing::eEditCombination:
        model = combination;
        break;
    case sewing::eEditAllSelected:
        model = combination != nullptr ? combination->getAllPatternsSelectedModel() : nullptr;
        break;
    case sewing::eEditPatternPosition:
        model = combination != nullptr ? combination->getPatternPositionModel() : nullptr;
        break;
    case sewing::eEditSelectedPattern:
        model = combination != nullptr ? combination->getSelectedPatternModel() : nullptr;
        break;
    case sewing::eEditSelectionType:
        model = getSelectionTypeModel();
        break;
    case sewing::eEditZoom:
        return UICSew::CUICSewStitchView::getOrCreateView(kModifyView)->getZoom();
    // The tests see deck card 1 with parameter 120 at 1 and 81 at 0, and again with 120 back at 0
    // and 81 at 1.
    case sewing::eEditBalanceView:
        // Any of sideways motion, combination mode and the length-control
        // feature shows the sideways view.
        return new UIF::CUIFIncrementedValueModel(getParamAdapter(120),
            new UIF::CUIFIncrementedValueModel(
                getParamAdapter(81), mOwner.getParts().getHasLengthControlFeatureModel()));
    // Works on the maximum of parameter 562, not on its value, shifted by -1. A maximum of 1 (two
    // siblings) gives card 0 and a maximum of 2 (three siblings) gives card 1.
    case sewing::eEditSiblingMax:
        return new UIF::CUIFMaxValueModel(getParamAdapter(562), -1.0F);
    default:
        return nullptr;
    }
    if (model != nullptr)
        return model;
    // Without the sewing control's preview the widgets share a stand-in, so
    // that nothing fails and the decks still follow one selection.
    UIF::CUIFValueModel*& standIn
        = mEditStandIns.models.at(static_cast<std::size_t>(binding == sewing::eEditCombination ? 0
                : binding == sewing::eEditAllSelected                                          ? 1
                : binding == sewing::eEditPatternPosition                                      ? 2
                                                                                               : 3));
    // Made on first use and then kept, so later calls with the same binding get the same object.
    // The window holds its own reference to it until ~SEditStandIns.
    if (standIn == nullptr)
        UIF::assignReference(standIn, static_cast<UIF::CUIFValueModel*>(new UIF::CUIFDefaultValueModel()));
    return standIn;
}

// Most cases build a new model on each call, so two widgets with one binding get separate objects
// over the same parameters. The stitch length and the sew-attributes model are existing objects
// that are passed on as they are.
UIF::CUIFPresentationModel* CUIWinSewing::bindEditModel(std::int32_t binding)
{
    switch (binding) {
    // Takes the same pair, 382 and 383, that eEditMoved uses alone, and joins the changed
    // attributes to it.
    case sewing::eEditChanged:
        return new UIF::CUIFMultipleSelectedPresentationModel(CUISewModelAttributesChanged::getInstance(),
            new UIF::CUIFMultipleSelectedPresentationModel(getParamAdapter(382), getParamAdapter(383)));
    case sewing::eEditWidthText553:
    case sewing::eEditWidthText554:
        return new UIF::CUIFNumericTextPresentationModel(
            new UIF::CUIFValueStateModel(
                getParamAdapter(binding == sewing::eEditWidthText553 ? 553 : 554), getParamAdapter(215)),
            "%.1f", 0.1F);
    case sewing::eEditLengthValue327:
    case sewing::eEditLengthValue552:
        return new UIF::CUIFValueStateModel(getParamAdapter(binding == sewing::eEditLengthValue327 ? 327 : 552),
            new UIF::CUIFMultipleSelectedPresentationModel(mOwner.getParts().getStitchLengthModel(), nullptr));
    case sewing::eEditStitchLength:
        return mOwner.getParts().getStitchLengthModel();
    case sewing::eEditSewAttributesChanged:
        return UICSew::CUICSewModelAttributesChanged::getInstance();
    case sewing::eEditMoved:
        return new UIF::CUIFMultipleSelectedPresentationModel(getParamAdapter(382), getParamAdapter(383));
    case sewing::eEditBalance:
        return new UICSew::CUICSewModelBalanceFFYFFXUFY();
    case sewing::eEditUpperFeedOff:
        return new UIF::CUIFValueToEnabledModel(getParamAdapter(325), 0, 0.0F);
    // The parameter holds a fraction of the full size: 0.5 in parameter 3 gives 0.5 x 9 and shows
    // as "4.5". The length below works alike, 0.5 x 6 showing as "3.00" with two decimals.
    case sewing::eEditCombiWidthText:
        return new UIF::CUIFNumericTextPresentationModel(
            new UIF::CUIFMultipliedValueModel(getParamAdapter(3), 9.0F), "%.1f", 0.1F);
    case sewing::eEditCombiLengthText:
        return new UIF::CUIFNumericTextPresentationModel(
            new UIF::CUIFMultipliedValueModel(getParamAdapter(4), 6.0F), "%.2f", 0.05F);
    case sewing::eEditPointer334:
        return new UICUtil::CUIModelPointer(getParamAdapter(334), 180.0F);
    case sewing::eEditPointer338:
        return new UICUtil::CUIModelPointer(getParamAdapter(338), 180.0F);
    default:
        return nullptr;
    }
}

// A null result means an unknown binding, or an action that has nothing to work on at the moment
// of binding.
UIF::IUIFActionCB* CUIWinSewing::bindEditAction(std::int32_t binding)
{
    switch (binding) {
    case sewing::eEditFocus:
        return UICSew::CUICSewStitchView::createCaptureFocusAction(
            UICSew::CUICSewStitchView::getOrCreateView(kModifyView));
    case sewing::eEditRemovePattern:
        return getRemovePatternAction();
    case sewing::eEditRemoveAllPatterns:
        return mOwner.getParts().getRemoveAllPatternsAction();
    case sewing::eEditKeepBalanced: {
        UICSew::CUICSewStitchSnapshotCombination* combination = editCombination();
        return combination != nullptr
            ? new UICSew::CUICSewStitchSnapshotCombination::CActionKeepRecentBalancedSegments(combination, false)
            : nullptr;
    }
    case sewing::eEditFavouriteOn:
        return new CActionFavourite(true);
    case sewing::eEditFavouriteOff:
        return new CActionFavourite(false);
    default:
        return nullptr;
    }
}

// Selecting and moving act on the combination itself, so both are null without one. The lookup
// happens once, when the screen is bound.
UIF::IUIFActionPosCB* CUIWinSewing::bindEditPosition(std::int32_t binding)
{
    UICSew::CUICSewStitchSnapshotCombination* combination = editCombination();
    switch (binding) {
    case sewing::eEditSelectPattern:
        return combination != nullptr ? new UICSew::CUICSewStitchSnapshotCombination::CActionSelectPattern(combination)
                                      : nullptr;
    case sewing::eEditMovePattern:
        return combination != nullptr ? new UICSew::CUICSewStitchSnapshotCombination::CActionMovePattern(combination)
                                      : nullptr;
    // Wraps the window's own remove action, so the gesture and the delete button end in the same
    // action. It is tested first so that the wrapper never holds null.
    case sewing::eEditGestureDelete:
        return getRemovePatternAction() != nullptr ? new CActionGestureDelete(getRemovePatternAction()) : nullptr;
    default:
        return nullptr;
    }
}

} // namespace UIMRX
