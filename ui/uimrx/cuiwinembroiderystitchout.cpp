// The stitch-out screens' and dialogs' bindings: the stitch-stopped tools
// and the colour-layer selector, the dialogs' actions, the stitch-type
// dialog's held-back transformation models and the endless embroidery
// set-up's models. None without the control, the document, the endless
// embroidery or the action they wrap.
#include "ui/uiceby/cmodeldesigntransformation.h"
#include "ui/uiceby/cuiactionebyendlessfillhoop.h"
#include "ui/uiceby/cuiactionebyescape.h"
#include "ui/uiceby/cuiactionebymovehoop.h"
#include "ui/uiceby/cuiactionebyok.h"
#include "ui/uiceby/cuiactionebyskipstitches.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycombineddesignmodels.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebyendlesseby.h"
#include "ui/uif/cuifmultipliedvaluemodel.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uimrx/cuiwinembroidery.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    // Turns an absent document into absent view models, so the cases that read them need a single
    // null test.
    UICEby::CUICEbyCombinedDesign::CViewModels* viewModelsOf(UICEby::CUICEbyCombinedDesign* document)
    {
        return document != nullptr ? document->getViewModels() : nullptr;
    }

    // The stitch-type dialog's settings: recalculation on, length limit, factor.
    constexpr std::int32_t kKindRecalculate = 21;
    // These numbers are the keys the document's transformation models go by, so they must match
    // what createDesignTransformationModel() knows.
    constexpr std::int32_t kKindLengthLimit = 22;
    constexpr std::int32_t kKindFactor = 23;
    // The design's uniform scale, which the hoop filling may change.
    constexpr std::int32_t kKindScale = 8;

    // Each control its own model; the held-back ones of a kind share one pending value.
    UIF::CUIFValueModel* heldBack(UICEby::CUICEbyCombinedDesign* document, std::int32_t kind)
    {
        // Asks the document for a model at each call. The false marks it as held back: its edits
        // wait until one of the CActionApply actions from bindStitchOutAction() takes or drops
        // them.
        return document != nullptr ? document->createDesignTransformationModel(kind, false) : nullptr;
    }

    // The marker of reference point 1 to 8: set, it places an arrow there.
    UIF::CUIFValueModel* referencePoint(UICEby::CUICEbyEndlessEby* endless, std::int32_t point)
    {
        return endless != nullptr ? endless->getMarkerModel(point) : nullptr;
    }

} // namespace

// Answers a screen's request for the model behind a binding. Some cases hand out a model that the
// document or the endless embroidery already has, others make a new one on each call. An unknown
// binding gives null, just like a known one whose object is absent.
UIF::CUIFPresentationModel* CUIWinEmbroidery::bindStitchOutModel(std::int32_t binding)
{
    UICEby::CUICEbyCombinedDesign::CViewModels* models = viewModelsOf(getDocument());
    switch (binding) {
    case embroidery::eStopCanDelete:
        return models != nullptr ? models->canDelete : nullptr;
    case embroidery::eStopBrand:
        return models != nullptr ? models->threadBrand : nullptr;
    case embroidery::eStopCode:
        return models != nullptr ? models->threadCode : nullptr;
    case embroidery::eStitchTypeChanged:
        return models != nullptr ? models->selectedDesignChanged : nullptr;
    case embroidery::eEndlessFill:
        return getEndlessEby() != nullptr ? getEndlessEby()->getModelFillHoop() : nullptr;
    case embroidery::eEndlessScaleAllowed: {
        UICEby::CUICEbyCombinedDesign* document = getDocument();
        return document != nullptr ? document->createDesignTransformationModel(kKindScale, true) : nullptr;
    }
    case embroidery::eEndlessRepeatsText: {
        UICEby::CUICEbyEndlessEby* endless = getEndlessEby();
        // A text adapter over the live repeat count: 3 repeats read "3 x", without decimals, and a
        // changed count changes the text.
        return endless != nullptr
            ? new UIF::CUIFNumericTextPresentationModel(endless->getRepeatCountModel(), "%.0f x", 1.0F)
            : nullptr;
    }
    case embroidery::eEndlessSpacingText: {
        // Held in tenths of a millimetre, shown in millimetres.
        UICEby::CUICEbyEndlessEby* endless = getEndlessEby();
        // Two adapters in a chain: the inner one multiplies the held spacing by 0.1, the outer one
        // writes it with one decimal. A held 2 becomes 0.2 and reads "0.2 mm"; the binding
        // eEndlessSpacing hands out the same spacing unscaled.
        return endless != nullptr ? new UIF::CUIFNumericTextPresentationModel(
                   new UIF::CUIFMultipliedValueModel(endless->getSpacingModel(), 0.1F), "%.1f mm", 0.1F)
                                  : nullptr;
    }
    default:
        return nullptr;
    }
}

// Works in two stages: the first switch serves control, document and selector, and falls out at
// its default for the endless bindings; the second serves these and gives null for an unknown
// binding. A new binding therefore belongs in the switch whose object it reads.
UIF::CUIFValueModel* CUIWinEmbroidery::bindStitchOutValue(std::int32_t binding)
{
    UICEby::CUICEbyControl* control = getControl();
    UICEby::CUICEbyCombinedDesign* document = getDocument();
    UICEby::CUICEbyCombinedDesign::CModelStopLayerSelector* selector =
        document != nullptr ? document->getStopLayerSelector() : nullptr;
    switch (binding) {
    case embroidery::eStopBasting:
        return control != nullptr ? control->getAddBastingStitchesModel() : nullptr;
    case embroidery::eStopResequence:
        return control != nullptr ? control->getResequenceModel() : nullptr;
    case embroidery::eStopLayer:
        // The selector is a value model itself, whose value is the current layer. The list and the
        // previous and next buttons share it, which keeps them in step.
        return selector;
    case embroidery::eStopBright:
        return selector != nullptr ? selector->getBrightColorModel() : nullptr;
    case embroidery::eStopLayerType:
        return selector != nullptr ? selector->getStopLayerTypeModel() : nullptr;
    case embroidery::eStitchTypeOn:
        return heldBack(document, kKindRecalculate);
    case embroidery::eStitchTypeLength:
        return heldBack(document, kKindLengthLimit);
    case embroidery::eStitchTypePercent:
        return heldBack(document, kKindFactor);
    default:
        break;
    }
    UICEby::CUICEbyEndlessEby* endless = getEndlessEby();
    switch (binding) {
    case embroidery::eEndlessScale:
        return endless != nullptr ? endless->getScaleToFillModel() : nullptr;
    case embroidery::eEndlessRepeats:
        return endless != nullptr ? endless->getRepeatCountModel() : nullptr;
    case embroidery::eEndlessSpacing:
        return endless != nullptr ? endless->getSpacingModel() : nullptr;
    case embroidery::eEndlessPoint1:
        return referencePoint(endless, 1);
    case embroidery::eEndlessPoint2:
        return referencePoint(endless, 2);
    case embroidery::eEndlessPoint3:
        return referencePoint(endless, 3);
    case embroidery::eEndlessPoint4:
        return referencePoint(endless, 4);
    case embroidery::eEndlessPoint5:
        return referencePoint(endless, 5);
    case embroidery::eEndlessPoint6:
        return referencePoint(endless, 6);
    case embroidery::eEndlessPoint7:
        return referencePoint(endless, 7);
    case embroidery::eEndlessPoint8:
        return referencePoint(endless, 8);
    default:
        return nullptr;
    }
}

// Here too there are two sorts: the getters hand out actions of the window, while the new
// expressions make one for each call. The endless ones wrap the endless embroidery object, so
// without it they give null instead of an action with nothing to work on.
UIF::IUIFActionCB* CUIWinEmbroidery::bindStitchOutAction(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eStopMoveHoop:
        return getActionMoveHoop();
    case embroidery::eStopEndless:
        return getActionEndlessFillHoop();
    case embroidery::eDialogOk:
        return getActionOK();
    case embroidery::eDeletionEscape:
        return getActionEscape();
    case embroidery::eStitchTypeApply:
        // True hands the pending settings to the document, as OK needs it; false throws them away
        // for the dialog's other ways out, so that a reopened dialog starts from the design's own
        // values.
        return new UICEby::CModelDesignTransformation::CActionApply(true);
    case embroidery::eStitchTypeDrop:
        return new UICEby::CModelDesignTransformation::CActionApply(false);
    case embroidery::eEndlessInit:
        return getEndlessEby() != nullptr ? new UICEby::CUICEbyEndlessEby::CActionInitFillHoop(getEndlessEby()) : nullptr;
    case embroidery::eEndlessApply:
        return getEndlessEby() != nullptr ? new UICEby::CUICEbyEndlessEby::CActionApplyFillHoop(getEndlessEby())
                                          : nullptr;
    default:
        return nullptr;
    }
}

} // namespace UIMRX
