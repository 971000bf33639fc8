// The design edit view's bindings: the document's and the drawer's models
// and actions, the key function the card maps while it shows, and the three
// models of the card made once per build so that every row naming one gets
// the same.
#include "ui/uiceby/cdesignpositioningmodels.h"
#include "ui/uiceby/cmodeldesigntransformation.h"
#include "ui/uiceby/cuiactionebyadddesign.h"
#include "ui/uiceby/cuiactionebychangestitchsettings.h"
#include "ui/uiceby/cuiactionebycheckdesignoutline.h"
#include "ui/uiceby/cuiactionebyendlessfillhoop.h"
#include "ui/uiceby/cuiactionebyescape.h"
#include "ui/uiceby/cuiactionebypositiondesign.h"
#include "ui/uiceby/cuiactionebystartshaper.h"
#include "ui/uiceby/cuiactionebystitchout.h"
#include "ui/uiceby/cuiactionebytransformdesign.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycombineddesignmodels.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebymodeldesignstackadd.h"
#include "ui/uiceby/cuicebymodelincrementknobactions.h"
#include "ui/uiceby/cuicebyshaper.h"
#include "ui/uiceby/cview.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uif/cuifactionselectvaluefrommodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifmultipleselectedpresentationmodel.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uif/cuifvaluemodelcomparison.h"
#include "ui/uif/iuifactiongesturecb.h"
#include "ui/uif/iuifactionposcb.h"
#include "ui/uif/iuifreferencecounted.h"
#include "ui/uimrx/cuiwinembroidery.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

// The key function that resets the selected design's transformations.
constexpr std::uint16_t kResetKeyFunction = 17;
// The drawer's view the edit view's design views show.
constexpr const char* kEditView = "EditView";
// The drawer's view of the big view's overview inset.
constexpr const char* kOverview = "zoomedIDialog_overview";
// Transformation kinds of the knobs: horizontal and vertical move.
constexpr std::int32_t kMoveX = 1;
// These are the relative kinds passed to createActionTransformDesign; the X and Y labels and
// models read the absolute kinds 0 and 2 instead, so the two sets of numbers must not be mixed.
constexpr std::int32_t kMoveY = 3;
// Parameters: sizes in inches above 0; width and height scaled together
// above 0.1.
constexpr std::int32_t kScaleUnit = 833;
constexpr std::int32_t kCombineScaling = 806;
// Comparison "greater than" of the current value.
constexpr std::int32_t kGreater = 3;
// Equal to kGreater in number only: the two fill different arguments of CUIFValueModelComparison,
// the second and the last, so changing one must not change the other.
constexpr std::int32_t kCurrentValue = 3;

// The transformation kind of each kind binding of the tool pages, and
// whether its model follows the selected design (else it holds the edit).
struct SKindBinding {
    std::int32_t binding;
    std::int32_t kind;
    bool tracking;
};
// bindEditValue searches this table only after its switch finds no case, so a binding added here
// must not also have a case there, or its row is not reached.
constexpr SKindBinding kKindBindings[] = {
    { embroidery::eToolKind0, 0, true },
    { embroidery::eToolKind2, 2, true },
    { embroidery::eToolKind5, 5, true },
    { embroidery::eToolKind8, 8, true },
    { embroidery::eToolKind10, 10, true },
    { embroidery::eToolKind13, 13, true },
    { embroidery::eToolKind16, 16, true },
    { embroidery::eToolKind17, 17, true },
    { embroidery::eToolKind25, 25, true },
    { embroidery::eToolKind27, 27, true },
};

// The knobs' relative transformations of the tool pages.
struct SRelativeBinding {
    std::int32_t binding;
    std::int32_t kind;
};
// Each kind here is one above the absolute kind the other tables use for the same quantity. For
// example, the width knob sends 11 while the width label and its model use 10, and the rotation
// knob sends 6 while the angle label uses 5.
constexpr SRelativeBinding kRelativeBindings[] = {
    { embroidery::eEditMoveX, kMoveX },
    { embroidery::eEditMoveY, kMoveY },
    { embroidery::eToolRotate, 6 },
    { embroidery::eToolWidth, 11 },
    { embroidery::eToolHeight, 14 },
    { embroidery::eToolScale, 9 },
    { embroidery::eToolLetter26, 26 },
    { embroidery::eToolLetter24, 24 },
};

// The value labels of the tool pages: the model's kind and its format.
struct STextBinding {
    std::int32_t binding;
    std::int32_t kind;
    // A printf-style pattern for one floating-point value. "%.0f" drops the decimals, "%%" gives a
    // single percent sign, and the octal escape \260 is one byte, the degree sign in Latin-1, so a
    // width of 120 is meant to read "120 %".
    const char* format;
};
constexpr STextBinding kTextBindings[] = {
    { embroidery::eToolTextX, 0, "X: %.0f" },
    { embroidery::eToolTextY, 2, "Y: %.0f" },
    { embroidery::eToolTextAngle, 5, "%.0f\260" },
    { embroidery::eToolTextWidth, 10, "%.0f %%" },
    { embroidery::eToolTextHeight, 13, "%.0f %%" },
    { embroidery::eToolTextScale, 8, "%.0f %%" },
};

// The tiles changed while either of two transformations is off its default.
struct SChangedBinding {
    std::int32_t binding;
    std::int32_t first;
    std::int32_t second;
    bool tracking;
};
// Both models of a row are made with the row's one tracking flag. The move tile, for example,
// watches kinds 0 and 2, the same kinds the X and Y labels show, so it reacts to either axis; the
// stitch row is the one that does not follow the selection.
constexpr SChangedBinding kChangedBindings[] = {
    { embroidery::eToolMoveChanged, 0, 2, true },
    { embroidery::eToolResizeChanged, 10, 13, true },
    { embroidery::eToolLetteringChanged, 27, 25, true },
    { embroidery::eToolStitchChanged, 21, 23, false },
};

} // namespace

// Looks a binding up in stages that need more and more to exist: the document, then its view
// models. An unknown binding, or one whose source is absent, gives nullptr. Table rows get a new
// presentation model on every call, while the last switch hands out the models the document's view
// models already hold.
UIF::CUIFPresentationModel* CUIWinEmbroidery::bindEditModel(std::int32_t binding)
{
    UICEby::CUICEbyCombinedDesign* document = getDocument();
    switch (binding) {
    case embroidery::eEditCanNext:
        // The second argument is the direction: 0 for next, 1 for previous. bindEditAction passes
        // the same numbers to CActionSelectDesign for eEditNext and eEditPrevious, so the enabled
        // state and the action agree only while both places use the same values.
        return document != nullptr ? new UICEby::CUICEbyModelDesignStackAdd::CModelCanSelectDesign(document, 0)
                                   : nullptr;
    case embroidery::eEditCanPrevious:
        return document != nullptr ? new UICEby::CUICEbyModelDesignStackAdd::CModelCanSelectDesign(document, 1)
                                   : nullptr;
    default:
        break;
    }
    // Everything below uses the document without testing it again, so this check has to stay ahead
    // of the table searches.
    if (document == nullptr)
        return nullptr;
    for (const STextBinding& text : kTextBindings)
        if (text.binding == binding)
            return new UIF::CUIFNumericTextPresentationModel(
                document->createDesignTransformationModel(text.kind, true), text.format, 1.0F);
    // Combines two transformation models into one state. For eToolResizeChanged these are kinds 10
    // and 13, width and height, so changing just one of them is enough to mark the tile.
    for (const SChangedBinding& changed : kChangedBindings)
        if (changed.binding == binding)
            return new UIF::CUIFMultipleSelectedPresentationModel(
                document->createDesignTransformationModel(changed.first, changed.tracking),
                document->createDesignTransformationModel(changed.second, changed.tracking));
    if (binding == embroidery::eToolIsLettering)
        return document->getIsLetteringDesignModel();
    if (binding == embroidery::eToolPositioning)
        return document->getPositioningTransformationModel();
    // Fetched only after the labels, the changed tiles and the two document models have been dealt
    // with, so those still bind when the document has no view models.
    UICEby::CUICEbyCombinedDesign::CViewModels* models = document->getViewModels();
    if (models == nullptr)
        return nullptr;
    switch (binding) {
    case embroidery::eEditChanged:
        return models->selectedDesignChanged;
    case embroidery::eEditTime:
        return models->stitchingTime;
    case embroidery::eEditUndoCount:
        return models->undoCounter;
    case embroidery::eEditRedoCount:
        return models->redoCounter;
    case embroidery::eEditExtent:
        return models->extent;
    case embroidery::eEditExtentInch:
        return models->extentInch;
    case embroidery::eToolCanDelete:
        return models->canDelete;
    case embroidery::eToolCanClone:
        return models->canClone;
    case embroidery::eToolGroup:
        return models->group;
    case embroidery::eToolUngroup:
        return models->ungroup;
    default:
        return nullptr;
    }
}

// The switch comes first because several of its values need no document; only the kind table after
// it does. The saved zoom, view size and view mode are created on first request and kept in mEdit,
// so later calls return the same object until dropEditModels lets it go.
UIF::CUIFValueModel* CUIWinEmbroidery::bindEditValue(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eEditStopLayer: {
        UICEby::CUICEbyCombinedDesign* document = getDocument();
        UICEby::CUICEbyCombinedDesign::CViewModels* models =
            document != nullptr ? document->getViewModels() : nullptr;
        return models != nullptr ? models->stopLayerMode : nullptr;
    }
    case embroidery::eEditZoom: {
        UICEby::CUICEbyDrawer* drawer = getDrawer();
        return drawer != nullptr ? drawer->getModelZoomIn(kEditView) : nullptr;
    }
    case embroidery::eEditSavedZoom:
        // The first request may come from a row, from the view size model below or from the zoom
        // actions in bindEditAction. All of them go through this case and so share one saved zoom,
        // whatever order the rows are bound in.
        if (mEdit.savedZoom == nullptr)
            UIF::assignReference(mEdit.savedZoom, static_cast<UIF::CUIFValueModel*>(new UIF::CUIFDefaultValueModel()));
        return mEdit.savedZoom;
    case embroidery::eEditViewSize:
        // The fader model is built on the saved zoom, so the nested call creates that model first
        // if no one has asked for it yet. The view mode's fader below takes no such model.
        if (mEdit.viewSize == nullptr)
            UIF::assignReference(mEdit.viewSize,
                static_cast<UIF::CUIFValueModel*>(new UIF::CUIFFader::CModel(bindEditValue(embroidery::eEditSavedZoom))));
        return mEdit.viewSize;
    case embroidery::eEditViewMode:
        if (mEdit.viewMode == nullptr)
            UIF::assignReference(mEdit.viewMode, static_cast<UIF::CUIFValueModel*>(new UIF::CUIFFader::CModel()));
        return mEdit.viewMode;
    case embroidery::eEditPanning: {
        UICEby::CUICEbyDrawer* drawer = getDrawer();
        return drawer != nullptr ? drawer->getModelIsPanning(kEditView) : nullptr;
    }
    case embroidery::eEditLengthUnit:
        // A new comparison on each call: a parameter value of 0 is not greater than 0.0 and gives
        // false, a value of 1 gives true.
        return new UIF::CUIFValueModelComparison(getParamAdapter(kScaleUnit), kGreater, 0.0F, kCurrentValue);
    case embroidery::eToolCombine:
        // The limit is 0.1 rather than 0, so a value of 0.05 still counts as off and a value of 1
        // as on.
        return new UIF::CUIFValueModelComparison(getParamAdapter(kCombineScaling), kGreater, 0.1F, kCurrentValue);
    // The stack model is made only when both the document and the control exist; otherwise the row
    // gets no model.
    case embroidery::eEditStack:
        return getDocument() != nullptr && getControl() != nullptr ? createModelDesignStackAdd() : nullptr;
    case embroidery::eToolKnobMode:
        return getIncrementKnobActions();
    default:
        break;
    }
    // Reached only by bindings without a case above, so a missing document costs the
    // transformation kinds their models but not the parameter comparisons or the view's faders.
    UICEby::CUICEbyCombinedDesign* document = getDocument();
    if (document == nullptr)
        return nullptr;
    for (const SKindBinding& kind : kKindBindings)
        if (kind.binding == binding)
            return document->createDesignTransformationModel(kind.kind, kind.tracking);
    return nullptr;
}

// The knob table is searched first, then the switch. There is no common exit for a missing
// document, because the drawer's actions, the key release and the window's own actions do not
// depend on it; a case that needs a particular object tests for it itself.
UIF::IUIFActionCB* CUIWinEmbroidery::bindEditAction(std::int32_t binding)
{
    UICEby::CUICEbyCombinedDesign* document = getDocument();
    UICUtil::CUIVFMActionDelegator* keys = mOwner.getParts().getKeyDelegator();
    for (const SRelativeBinding& relative : kRelativeBindings)
        if (relative.binding == binding)
            return document != nullptr ? createActionTransformDesign(relative.kind) : nullptr;
    // Non-null models imply a document, so the clone, delete, group and ungroup cases need to test
    // only the models.
    UICEby::CUICEbyCombinedDesign::CViewModels* models = document != nullptr ? document->getViewModels() : nullptr;
    UICEby::CUICEbyDrawer* drawer = getDrawer();
    switch (binding) {
    // The init and exit actions of a view must name the same view. The edit view and the overview
    // inset each have their own pair, so one can be set up or left without the other.
    case embroidery::eEditViewInit:
        return drawer != nullptr ? drawer->getActionInitView(kEditView) : nullptr;
    case embroidery::eEditViewExit:
        return drawer != nullptr ? drawer->getActionExitView(kEditView) : nullptr;
    case embroidery::eEditOverviewInit:
        return drawer != nullptr ? drawer->getActionInitView(kOverview) : nullptr;
    case embroidery::eEditOverviewExit:
        return drawer != nullptr ? drawer->getActionExitView(kOverview) : nullptr;
    case embroidery::eEditZoomFromSaved:
    // Both directions use the same two models and differ only in argument order: restoring passes
    // the live zoom first and the saved one second, saving swaps them. Only the live zoom is
    // tested, since it depends on the drawer while the saved one is created on demand.
    case embroidery::eEditZoomToSaved: {
        UIF::CUIFValueModel* zoom = bindEditValue(embroidery::eEditZoom);
        UIF::CUIFValueModel* saved = bindEditValue(embroidery::eEditSavedZoom);
        if (zoom == nullptr)
            return nullptr;
        return binding == embroidery::eEditZoomFromSaved ? new UIF::CUIFActionSelectValueFromModel(zoom, saved)
                                                          : new UIF::CUIFActionSelectValueFromModel(saved, zoom);
    }
    case embroidery::eEditUndo:
        return document != nullptr ? new UICEby::CUICEbyCombinedDesign::CActionUndo(document) : nullptr;
    case embroidery::eEditRedo:
        return document != nullptr ? new UICEby::CUICEbyCombinedDesign::CActionRedo(document) : nullptr;
    case embroidery::eEditStackAdd:
        // Wraps the window's add-design action together with a stack model, so this row needs
        // both, unlike a plain undo or redo.
        return document != nullptr ? new UICEby::CUICEbyModelDesignStackAdd::CActionAddDesign(
                                         createModelDesignStackAdd(), getActionAddDesign())
                                   : nullptr;
    case embroidery::eToolPositionDesign:
        return getActionPositionDesign();
    case embroidery::eToolStitchSettings:
        return getActionChangeStitchSettings();
    case embroidery::eToolCheckOutline:
        return getActionCheckDesignOutline();
    case embroidery::eToolStartShaper:
        return getActionStartShaper();
    case embroidery::eToolEndless:
        return getActionEndlessFillHoop();
    case embroidery::eToolShaper: {
        UICEby::CUICEbyShaper* shaper = getShaper();
        return shaper != nullptr ? new UICEby::CUICEbyShaper::CAction(shaper, 0) : nullptr;
    }
    case embroidery::eToolClone:
        return models != nullptr ? models->cloneAction : nullptr;
    case embroidery::eToolDelete:
        return models != nullptr ? models->deleteAction : nullptr;
    case embroidery::eToolGroupAction:
        return models != nullptr ? models->groupAction : nullptr;
    case embroidery::eToolUngroupAction:
        return models != nullptr ? models->ungroupAction : nullptr;
    case embroidery::eToolMoveUp:
        return document != nullptr ? new UICEby::CUICEbyCombinedDesign::CActionMoveUpSelectedDesign(document) : nullptr;
    case embroidery::eToolMoveDown:
        return document != nullptr ? new UICEby::CUICEbyCombinedDesign::CActionMoveDownSelectedDesign(document)
                                   : nullptr;
    case embroidery::eEditResetKeyOn:
        // Tested before the reset action is created, so no action object is made without a
        // delegator to take it.
        if (keys == nullptr || document == nullptr)
            return nullptr;
        return keys->createPushAction(
            kResetKeyFunction, new UICEby::CUICEbyCombinedDesign::CActionResetTransformations(document));
    case embroidery::eEditResetKeyOff:
        // Takes back what eEditResetKeyOn pushed, so both must use the same key function. It needs
        // only the delegator and can therefore still release the key when there is no document.
        return keys != nullptr ? keys->createPopAction(kResetKeyFunction) : nullptr;
    case embroidery::eEditNext:
        return new UICEby::CUICEbyModelDesignStackAdd::CActionSelectDesign(createModelDesignStackAdd(), 0);
    case embroidery::eEditPrevious:
        return new UICEby::CUICEbyModelDesignStackAdd::CActionSelectDesign(createModelDesignStackAdd(), 1);
    case embroidery::eEditEscape:
        return getActionEscape();
    case embroidery::eEditStitchOut:
        return getActionStitchOut();
    default:
        return nullptr;
    }
}

// Position actions come from two sources: moving and panning need the drawer, while the swipe that
// deletes needs only the document. A missing source gives nullptr for its own rows alone.
UIF::IUIFActionPosCB* CUIWinEmbroidery::bindEditPosition(std::int32_t binding)
{
    UICEby::CUICEbyDrawer* drawer = getDrawer();
    switch (binding) {
    case embroidery::eEditMoveDesign:
        return drawer != nullptr ? drawer->createActionMoveDesign() : nullptr;
    case embroidery::eEditMoveOrPan:
        // Uses the same view name as the zoom and panning models in bindEditValue, so a drag, the
        // panning state and the zoom concern one view; moving the design takes no view name.
        return drawer != nullptr ? drawer->getActionMoveOrPan(kEditView) : nullptr;
    case embroidery::eEditSwipeDelete:
        return getDocument() != nullptr ? createActionGestureDelete() : nullptr;
    default:
        return nullptr;
    }
}

UIF::IUIFActionGestureCB* CUIWinEmbroidery::bindEditGesture(std::int32_t binding)
{
    // Other bindings, and a window without a drawer, fall through to nullptr.
    UICEby::CUICEbyDrawer* drawer = getDrawer();
    if (binding == embroidery::eEditGesture && drawer != nullptr)
        return drawer->getActionGesture(kEditView);
    return nullptr;
}

// Ends the sharing that bindEditValue sets up for one build. A model that was not requested is
// still null here; the dynamic_cast then gives null and the loop skips it.
void CUIWinEmbroidery::dropEditModels()
{
    // A slide-out registered on them is let go while its widget is still
    // there: the decks release the models only after their cards are gone.
    for (UIF::CUIFValueModel* model : { mEdit.viewSize, mEdit.viewMode })
        if (auto* fader = dynamic_cast<UIF::CUIFFader::CModel*>(model))
            fader->setExitFader(nullptr);
    // The view size model was built on the saved zoom, so it is dropped first and mEdit still
    // holds the saved zoom while the fader may be destroyed.
    UIF::dropReference(mEdit.viewSize);
    UIF::dropReference(mEdit.viewMode);
    UIF::dropReference(mEdit.savedZoom);
}

} // namespace UIMRX
