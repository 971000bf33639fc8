// The bindings of the design file, position check, positioning and border
// embroidery screens: the document's and the drawer's models and actions,
// the sub-application's design-handling actions, and the two models of the
// positioning screen made once per build so that every row naming one gets
// the same. None without the object they come from.
#include "ui/uiceby/cuiactionebyadddesign.h"
#include "ui/uiceby/cuiactionebycheckdesignbottomleft.h"
#include "ui/uiceby/cuiactionebycheckdesignbottomright.h"
#include "ui/uiceby/cuiactionebycheckdesigncenter.h"
#include "ui/uiceby/cuiactionebycheckdesigntopleft.h"
#include "ui/uiceby/cuiactionebycheckdesigntopright.h"
#include "ui/uiceby/cuiactionebydeletedesign.h"
#include "ui/uiceby/cuiactionebynewdesign.h"
#include "ui/uiceby/cdesignpositioningmodels.h"
#include "ui/uiceby/cmodeldesignpositioningscalelocked.h"
#include "ui/uiceby/cmodeldesigntransformation.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycombineddesignmodels.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebyendlesseby.h"
#include "ui/uiceby/cuiactionebyendlessfillhoop.h"
#include "ui/uiceby/cuiactionebyok.h"
#include "ui/uiceby/cuiactionebytransformdesign.h"
#include "ui/uiceby/cuicebymodeldesignstackadd.h"
#include "ui/uiceby/cuicebymodelincrementknobactions.h"
#include "ui/uiceby/cview.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uif/cuifactionselectvaluefrommodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uif/cuifvaluemodelcomparison.h"
#include "ui/uif/cuifvaluemodelrangecheck.h"
#include "ui/uif/iuifactiongesturecb.h"
#include "ui/uif/iuifreferencecounted.h"
#include "ui/uimrx/cuiwinembroidery.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    // The drawer's view of the position check screen's design view.
    constexpr const char* kCheckView = "checkOutline";
    // The drawer's view of the positioning screen's design views.
    constexpr const char* kPositionView = "BBoxView";
    // Parameters: the bounding-box and selection-point modes.
    constexpr std::int32_t kBoundingBox = 779;
    // Both modes are read through getParamAdapter, and bindPositionValue turns each into an on/off
    // model.
    constexpr std::int32_t kSelectionPoints = 803;
    // Transformation kinds: horizontal and vertical position.
    constexpr std::int32_t kPositionX = 0;
    constexpr std::int32_t kPositionY = 2;
    // Transformation kinds of the knobs: horizontal and vertical move.
    constexpr std::int32_t kMoveX = 1;
    // The odd kinds go to createActionTransformDesign as knob actions, the even ones above to
    // CModelDesignTransformation as values. The two pairs are not interchangeable.
    constexpr std::int32_t kMoveY = 3;
    // The selected design's width in percent, and the range its label
    // shows without alert.
    constexpr std::int32_t kWidth = 10;
    // The upper bound is the first whole percent that alerts: a width of 120.4 rounds to 120 and
    // stays plain, 120.5 rounds to 121 and alerts.
    constexpr float kWidthUpper = 121.0F;
    // The lower bound is still inside the range: 79.6 rounds to 80 and stays plain, 79.4 rounds to
    // 79 and alerts.
    constexpr float kWidthLower = 80.0F;
    // CUIFValueModelComparison: greater than, of the source's value.
    constexpr std::int32_t kGreater = 3;
    // This has the same number as kGreater but is a separate argument of the comparison: kGreater
    // picks the operator, this one what is compared. Keep them as two constants.
    constexpr std::int32_t kQuantityValue = 3;

    // The link point 0 to 8 of one of the grid's nine bindings from first,
    // else -1.
    std::int32_t linkPoint(std::int32_t binding, std::int32_t first)
    {
        // The nine bindings must stay consecutive and in link point order in the generated enum,
        // since the offset is the link point. With first + 3 the result is 3, with first + 9 or
        // first - 1 it is -1.
        const std::int32_t n = binding - first;
        return n >= 0 && n < UICEby::CUICEbyEndlessEby::kLinkPointTypes ? n : -1;
    }

} // namespace

// Returns the presentation models of the design file and positioning screens. Without a document
// or its view models the answer is null for both bindings, even for the width text, which itself
// needs only the document.
UIF::CUIFPresentationModel* CUIWinEmbroidery::bindPositionModel(std::int32_t binding)
{
    UICEby::CUICEbyCombinedDesign* document = getDocument();
    UICEby::CUICEbyCombinedDesign::CViewModels* models = document != nullptr ? document->getViewModels() : nullptr;
    if (models == nullptr)
        return nullptr;
    switch (binding) {
    case embroidery::eFileHasDesign:
        return models->hasDesign;
    case embroidery::ePositionWidthText:
        // Three layers, from the inside out: the selected design's width, the range check that
        // decides the alert look, and the text. A width of 100 reads "100 %". The chain is built
        // anew on each request, so two rows asking for it get separate objects over the same
        // document.
        return new UIF::CUIFNumericTextPresentationModel(
            new UIF::CUIFValueModelRangeCheck(new UICEby::CModelDesignTransformation(document, kWidth, true),
                kWidthUpper, kWidthLower),
            "%.0f %%", 1.0F);
    default:
        return nullptr;
    }
}

// Returns the value models. Some belong to the document or the drawer, some are thin wrappers made
// per request, and the saved zoom and view size are kept in mPosition. A binding that the switch
// does not name is tried as a link point of the border grid at the end.
UIF::CUIFValueModel* CUIWinEmbroidery::bindPositionValue(std::int32_t binding)
{
    UICEby::CUICEbyCombinedDesign* document = getDocument();
    switch (binding) {
    case embroidery::eBorderX:
    case embroidery::eBorderY:
        if (document == nullptr)
            return nullptr;
        // eBorderX gives kind 0 and eBorderY kind 2. The wrapper is made per request, so the
        // document check has to come first.
        return new UICEby::CModelDesignTransformation(
            document, binding == embroidery::eBorderX ? kPositionX : kPositionY, true);
    case embroidery::eBorderStopLayer: {
        UICEby::CUICEbyCombinedDesign::CViewModels* models =
            document != nullptr ? document->getViewModels() : nullptr;
        return models != nullptr ? models->stopLayerMode : nullptr;
    }
    case embroidery::ePositionBoxOn:
    case embroidery::ePositionPointsOn: {
        UIF::CUIFValueModel* mode =
            getParamAdapter(binding == embroidery::ePositionBoxOn ? kBoundingBox : kSelectionPoints);
        // Turns the parameter into a yes or no: 0 gives off, 1 gives on. A missing adapter gives
        // null here rather than a comparison without a source.
        return mode != nullptr ? new UIF::CUIFValueModelComparison(mode, kGreater, 0.0F, kQuantityValue) : nullptr;
    }
    case embroidery::ePositionZoom: {
        UICEby::CUICEbyDrawer* drawer = getDrawer();
        // The zoom of the positioning view alone; the edit screen's zoom is a different model.
        return drawer != nullptr ? drawer->getModelZoomIn(kPositionView) : nullptr;
    }
    case embroidery::ePositionSavedZoom:
        // Made on the first request and held by a counted reference until dropPositionModels. The
        // store and restore actions and the view size must all meet in this one object, or a
        // stored level would not be found again.
        if (mPosition.savedZoom == nullptr)
            UIF::assignReference(
                mPosition.savedZoom, static_cast<UIF::CUIFValueModel*>(new UIF::CUIFDefaultValueModel()));
        return mPosition.savedZoom;
    case embroidery::ePositionViewSize:
        // Asks this same method for the saved zoom, so it does not matter which of the two is
        // requested first. The call goes one level deep only, as the saved zoom case asks for
        // nothing further.
        if (mPosition.viewSize == nullptr)
            UIF::assignReference(mPosition.viewSize,
                static_cast<UIF::CUIFValueModel*>(
                    new UIF::CUIFFader::CModel(bindPositionValue(embroidery::ePositionSavedZoom))));
        return mPosition.viewSize;
    case embroidery::ePositionBox: {
        UICEby::CUICEbyDrawer* drawer = getDrawer();
        return drawer != nullptr ? drawer->getModelBoundingBox() : nullptr;
    }
    case embroidery::ePositionPoints: {
        UICEby::CUICEbyDrawer* drawer = getDrawer();
        return drawer != nullptr ? drawer->getModelSelectionPoints() : nullptr;
    }
    case embroidery::ePositionPositioned:
        return document != nullptr ? document->getPositioningSelectedDesignChangedModel() : nullptr;
    case embroidery::ePositionScaleLocked:
        // A shared instance that needs neither document nor drawer, so this binding answers
        // without either.
        return UICEby::CModelDesignPositioningScaleLocked::getInstance();
    default:
        break;
    }
    // Reached by bindings that have no case above. eBorderLink0 + 8 gives link point 8; a binding
    // outside the nine gives -1 and so null.
    const std::int32_t n = linkPoint(binding, embroidery::eBorderLink0);
    UICEby::CUICEbyEndlessEby* endless = getEndlessEby();
    return n >= 0 && endless != nullptr ? endless->getLinkPointModel(n) : nullptr;
}

// Returns the button and show/hide actions. The drawer may be null here, so each case using it
// checks for itself, while the design-handling actions do not depend on it.
UIF::IUIFActionCB* CUIWinEmbroidery::bindPositionAction(std::int32_t binding)
{
    UICEby::CUICEbyDrawer* drawer = getDrawer();
    switch (binding) {
    case embroidery::eFileNewDesign:
        return getActionNewDesign();
    case embroidery::eFileAddDesign:
        return getActionAddDesign();
    case embroidery::eFileDeleteDesign:
        return getActionDeleteDesign();
    case embroidery::eCheckViewInit:
        return drawer != nullptr ? drawer->getActionInitView(kCheckView) : nullptr;
    case embroidery::eCheckViewExit:
        return drawer != nullptr ? drawer->getActionExitView(kCheckView) : nullptr;
    case embroidery::ePositionAddDesign:
        // Both parts are checked before the wrapper is made, so it is not built around a missing
        // add action.
        if (getDocument() == nullptr || getActionAddDesign() == nullptr)
            return nullptr;
        // Joins the add action to the design stack model that the check and positioning screens'
        // lists also show.
        return new UICEby::CUICEbyModelDesignStackAdd::CActionAddDesign(
            createModelDesignStackAdd(), getActionAddDesign());
    case embroidery::ePositionViewInit:
        return drawer != nullptr ? drawer->getActionInitView(kPositionView) : nullptr;
    case embroidery::ePositionViewExit:
        return drawer != nullptr ? drawer->getActionExitView(kPositionView) : nullptr;
    case embroidery::ePositionZoomRestore:
    case embroidery::ePositionZoomStore: {
        // Both models come through bindPositionValue, so the action works on the same saved zoom
        // that other rows are bound to. Asking for either action also creates the saved zoom if it
        // does not exist yet.
        UIF::CUIFValueModel* zoom = bindPositionValue(embroidery::ePositionZoom);
        UIF::CUIFValueModel* saved = bindPositionValue(embroidery::ePositionSavedZoom);
        // Only the zoom can be missing, as it needs the drawer; the saved zoom is made on demand.
        if (zoom == nullptr)
            return nullptr;
        // The first argument is the model written, the second the one read. With 3 saved, restore
        // sets the zoom to 3; with the zoom at 4, store sets the saved level to 4. Swapping the
        // arguments would swap the two actions.
        return binding == embroidery::ePositionZoomRestore ? new UIF::CUIFActionSelectValueFromModel(zoom, saved)
                                                          : new UIF::CUIFActionSelectValueFromModel(saved, zoom);
    }
    case embroidery::ePositionSetBullet:
        return getDocument() != nullptr ? new UICEby::CUIActionSetBoundingBoxBullet(getDocument()) : nullptr;
    case embroidery::ePositionResetMarks:
        return getDocument() != nullptr ? new UICEby::CUIActionResetBulletAndMarkerCollections(getDocument())
                                        : nullptr;
    // The positioning page runs this when its content shows, after ePositionResetMarks, and the
    // pop below when it hides, so pushes and pops stay paired.
    case embroidery::ePositionPushTransformations:
        return getDocument() != nullptr ? new UICEby::CUIActionDesignPositioningPushTransformations(getDocument())
                                        : nullptr;
    case embroidery::ePositionPopTransformations:
        return getDocument() != nullptr ? new UICEby::CUIActionDesignPositioningPopTransformations(getDocument())
                                        : nullptr;
    case embroidery::eBorderOK:
        return getActionOK();
    // Serves two buttons with opposite roles: cancel on the move screen and confirm on the
    // reference-point screen.
    case embroidery::eBorderFillHoop:
        return getActionEndlessFillHoop();
    // The reference-point screen maps this one to knob 1 and the vertical move to knob 2.
    case embroidery::eBorderMoveX:
        return getDocument() != nullptr ? createActionTransformDesign(kMoveX) : nullptr;
    case embroidery::eBorderMoveY:
        return getDocument() != nullptr ? createActionTransformDesign(kMoveY) : nullptr;
    case embroidery::eCheckCentre:
        return getActionCheckDesignCenter();
    case embroidery::eCheckTopLeft:
        return getActionCheckDesignTopLeft();
    case embroidery::eCheckTopRight:
        return getActionCheckDesignTopRight();
    case embroidery::eCheckBottomLeft:
        return getActionCheckDesignBottomLeft();
    case embroidery::eCheckBottomRight:
        return getActionCheckDesignBottomRight();
    default:
        break;
    }
    // The select bindings are a second run of nine, parallel to the eBorderLink0 models:
    // eBorderSelect0 + 3 chooses the point whose state eBorderLink0 + 3 shows.
    const std::int32_t n = linkPoint(binding, embroidery::eBorderSelect0);
    UICEby::CUICEbyEndlessEby* endless = getEndlessEby();
    if (n < 0 || endless == nullptr)
        return nullptr;
    return new UICEby::CUICEbyEndlessEby::CActionSelectReferenceLinkPoint(endless, n);
}

// Returns the actions that take a touch position. The drawer is required for all of them,
// including the bullet selector, which comes from the document and so needs both.
UIF::IUIFActionPosCB* CUIWinEmbroidery::bindPositionPointer(std::int32_t binding)
{
    UICEby::CUICEbyDrawer* drawer = getDrawer();
    if (drawer == nullptr)
        return nullptr;
    switch (binding) {
    case embroidery::ePositionPan:
        return drawer->getActionPan(kPositionView);
    case embroidery::ePositionHoopMiddle:
        return drawer->createActionSelectHoopPosInMiddleOfDesign(false);
    case embroidery::eBorderEndPoint:
        return drawer->getActionSelectBorderRefEndPoint();
    case embroidery::ePositionBulletSelector:
        return getDocument() != nullptr ? getDocument()->getBoundingBoxBulletSelectorAction() : nullptr;
    default:
        return nullptr;
    }
}

// The small and big design views of the positioning screen share this one binding; other bindings
// give null.
UIF::IUIFActionGestureCB* CUIWinEmbroidery::bindPositionGesture(std::int32_t binding)
{
    UICEby::CUICEbyDrawer* drawer = getDrawer();
    if (binding == embroidery::ePositionGesture && drawer != nullptr)
        return drawer->getActionGesture(kPositionView);
    return nullptr;
}

void CUIWinEmbroidery::dropPositionModels()
{
    // The view size was built over the saved zoom, so it is let go first.
    UIF::dropReference(mPosition.viewSize);
    UIF::dropReference(mPosition.savedZoom);
}

} // namespace UIMRX
