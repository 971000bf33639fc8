// The embroidery window's bindings of the colour, shaping and move-motif
// screens: the document's stop-layer models, the thread brand's charts and
// number search, the colour wheel with its pass and key function, the
// shaper's models and actions and the design's live position models.
#include "ui/uiceby/cmodeldesigntransformation.h"
#include "ui/uiceby/cuiactionebyinitstitchdata.h"
#include "ui/uiceby/cuiactionebyok.h"
#include "ui/uiceby/cuicebycolorwheel.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycombineddesignmodels.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebyshaper.h"
#include "ui/uiceby/cuicebythreadbrand.h"
#include "ui/uiceby/cview.h"
#include "ui/uicutil/cuimodelfilecontainer.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uif/cuifmultipliedvaluemodel.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uif/cuifselectedvaluemodel.h"
#include "ui/uimrx/cuiwinembroidery.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

// The key function that resets the colour wheel while its card shows.
constexpr std::uint16_t kWheelResetKeyFunction = 17;
// The colour wheel's actions: begin a pass, end it, reset the wheel.
constexpr std::int32_t kPassBegin = 0;
constexpr std::int32_t kPassEnd = 1;
constexpr std::int32_t kWheelReset = 2;
// The shaper's endings: apply the arrangement, discard it.
constexpr std::int32_t kShapeApply = 1;
constexpr std::int32_t kShapeDiscard = 2;
// The pending views of the move-motif screen's ways out.
constexpr std::int32_t kColourView = 30;
constexpr std::int32_t kFilesView = 31;

// Gives null both for a missing brand and for a brand that has no thread list, so callers need one
// null check on the result.
UICEby::CUICEbyThreadBrand::CThreadList* threadsOf(UICEby::CUICEbyThreadBrand* brand)
{
    return brand != nullptr ? brand->getThreadList() : nullptr;
}

// Wraps a value model in a new numeric text model. A null model gives null, so callers can pass
// the result of a getter without checking it first.
UIF::CUIFPresentationModel* textOf(UIF::CUIFValueModel* model, const char* format, float step)
{
    return model != nullptr ? new UIF::CUIFNumericTextPresentationModel(model, format, step) : nullptr;
}

} // namespace

// Maps a generated binding number of these screens to what a widget presents. The result is null
// for a number not listed here and when the document, brand, wheel or shaper behind it is missing.
// Some cases hand out a shared object, others build a new one on each call.
UIF::CUIFPresentationModel* CUIWinEmbroidery::bindColourModel(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eColourChartName: {
        UICEby::CUICEbyThreadBrand* brand = getThreadBrand();
        // The file list is checked as well as the brand, because a brand may have no list to take
        // the chart's file model from.
        return brand != nullptr && brand->getFileList() != nullptr ? brand->getFileList()->getFileModel(true)
                                                                   : nullptr;
    }
    case embroidery::eColourSearchText: {
        UICEby::CUICEbyThreadBrand::CThreadList* threads = threadsOf(getThreadBrand());
        return threads != nullptr ? threads->getNumberEntry() : nullptr;
    }
    case embroidery::eColourReferenceWheel:
        // Its own wheel, never turned: the hues as they are.
        return getDocument() != nullptr && getThreadBrand() != nullptr
            ? new UICEby::CUICEbyColorWheel(getDocument(), getThreadBrand())
            : nullptr;
    case embroidery::eColourPercent: {
        UICEby::CUICEbyColorWheel* wheel = getColorWheel();
        // The lightness model holds a fraction, so a brightness of 0.25 reads as 25 here.
        return wheel != nullptr ? new UIF::CUIFMultipliedValueModel(wheel->getLightnessModel(), 100.0F) : nullptr;
    }
    case embroidery::eColourDegrees:
        // The wheel is itself the value model and its value is the turn. Octal 260 is the degree
        // sign as a single Latin-1 byte. The format rounds to whole degrees, so 359.4 reads 359
        // and 359.5 reads 360.
        return textOf(getColorWheel(), "%.0f\260", 1.0F);
    case embroidery::eShapeShaper:
        return getShaper();
    case embroidery::eShapeCopiesText:
        return textOf(getShaper() != nullptr ? getShaper()->getCopyCount() : nullptr, "%.0f x", 1.0F);
    case embroidery::eShapeScaleXText:
    case embroidery::eShapeScaleYText:
        // Going through bindColourValue gives the text a scale model of its own, apart from the
        // one bound to the value button. The doubled percent sign prints one, as in "X: 100 %".
        return textOf(bindColourValue(binding == embroidery::eShapeScaleXText ? embroidery::eShapeScaleX
                                                                              : embroidery::eShapeScaleY),
            binding == embroidery::eShapeScaleXText ? "X: %.0f %%" : "Y: %.0f %%", 0.1F);
    default:
        return nullptr;
    }
}

// Maps a binding number to the value model a widget steps or shows. bindColourModel also calls
// this for its scale texts, so a change to the scale cases reaches those texts too.
UIF::CUIFValueModel* CUIWinEmbroidery::bindColourValue(std::int32_t binding)
{
    UICEby::CUICEbyCombinedDesign* document = getDocument();
    UICEby::CUICEbyCombinedDesign::CViewModels* models = document != nullptr ? document->getViewModels() : nullptr;
    UICEby::CUICEbyShaper* shaper = nullptr;
    // The shaper is fetched just for the shaping bindings. This relies on the order of the
    // generated enumeration: a shaping number outside eShapeShaper to eShapeMirror would find the
    // shaper null and bind nothing.
    if (binding >= embroidery::eShapeShaper && binding <= embroidery::eShapeMirror)
        shaper = getShaper();
    switch (binding) {
    case embroidery::eColourLayers:
        return models != nullptr ? models->stopLayerSelector : nullptr;
    case embroidery::eColourLayerType:
        // The layer's type comes from a second model that the selector owns access to, so both the
        // models and the selector must exist.
        return models != nullptr && models->stopLayerSelector != nullptr
            ? models->stopLayerSelector->getStopLayerTypeModel()
            : nullptr;
    case embroidery::eColourCharts:
        return getThreadBrand() != nullptr ? getThreadBrand()->getFileList() : nullptr;
    case embroidery::eColourThreads:
        return threadsOf(getThreadBrand());
    case embroidery::eColourThreadChosen: {
        UICEby::CUICEbyThreadBrand::CThreadList* threads = threadsOf(getThreadBrand());
        // Builds a new selected-value model over the thread list on each call, whereas
        // eColourThreads hands out the list itself.
        return threads != nullptr ? new UIF::CUIFSelectedValueModel(threads, false) : nullptr;
    }
    case embroidery::eColourWheel:
        // The same wheel serves the degree text, the pass actions and the turn action, so a turn
        // made through one shows in the others. The reference wheel is a separate object.
        return getColorWheel();
    case embroidery::eColourBrightness:
        return getColorWheel() != nullptr ? getColorWheel()->getLightnessModel() : nullptr;
    case embroidery::eShapeList:
        return shaper != nullptr ? shaper->getShapes() : nullptr;
    case embroidery::eShapeCopies:
        return shaper != nullptr ? shaper->getCopyCount() : nullptr;
    case embroidery::eShapeScaleX:
    case embroidery::eShapeScaleY:
        // One scale model a widget.
        return shaper != nullptr ? shaper->createModelScale(binding == embroidery::eShapeScaleX ? 0 : 1) : nullptr;
    case embroidery::eShapeLock:
        return shaper != nullptr ? shaper->getKeepProportions() : nullptr;
    case embroidery::eShapeRotation:
        return shaper != nullptr ? shaper->getRotationMode() : nullptr;
    case embroidery::eShapeMirror:
        return shaper != nullptr ? shaper->getMirrorAlternate() : nullptr;
    default:
        return nullptr;
    }
}

// Maps a binding number to the action a widget runs, or to null when the object it acts on is
// missing.
UIF::IUIFActionCB* CUIWinEmbroidery::bindColourAction(std::int32_t binding)
{
    UICEby::CUICEbyColorWheel* wheel = nullptr;
    // Another range test on the enumeration's order: the pass and key-on bindings must stay
    // between these two numbers, or they get a null wheel and no action.
    if (binding >= embroidery::eColourPassBegin && binding <= embroidery::eColourResetKeyOn)
        wheel = getColorWheel();
    UICUtil::CUIVFMActionDelegator* keys = mOwner.getParts().getKeyDelegator();
    switch (binding) {
    case embroidery::eColourMapAll: {
        UICEby::CUICEbyThreadBrand::CThreadList* threads = threadsOf(getThreadBrand());
        // The list supplies this action itself, so nothing is built here.
        return threads != nullptr ? threads->getActionMapAllDesignStopLayersIfBrandDiffers() : nullptr;
    }
    // Begin and end are two actions on one wheel, told apart by their code. They bracket a
    // recolouring pass, which adds one undo step if the colours changed and none if they did not.
    case embroidery::eColourPassBegin:
        return wheel != nullptr ? new UICEby::CUICEbyColorWheel::CAction(wheel, kPassBegin) : nullptr;
    case embroidery::eColourPassEnd:
        return wheel != nullptr ? new UICEby::CUICEbyColorWheel::CAction(wheel, kPassEnd) : nullptr;
    case embroidery::eColourResetKeyOn:
        if (keys == nullptr || wheel == nullptr)
            return nullptr;
        // The push lays the wheel's reset over whatever the key meant before, and the pop below
        // uncovers that meaning again. Both must name the same key function, and each push needs
        // its pop when the card hides.
        return keys->createPushAction(
            kWheelResetKeyFunction, new UICEby::CUICEbyColorWheel::CAction(wheel, kWheelReset));
    case embroidery::eColourResetKeyOff:
        return keys != nullptr ? keys->createPopAction(kWheelResetKeyFunction) : nullptr;
    case embroidery::eShapeApply:
    case embroidery::eShapeDiscard: {
        UICEby::CUICEbyShaper* shaper = getShaper();
        if (shaper == nullptr)
            return nullptr;
        // Apply and discard share one action class and differ in the code alone.
        return new UICEby::CUICEbyShaper::CAction(
            shaper, binding == embroidery::eShapeApply ? kShapeApply : kShapeDiscard);
    }
    case embroidery::eShapeOk:
        return getActionOK();
    case embroidery::eMotifInit:
        return getActionInitStitchData();
    case embroidery::eMotifPending30:
        // Running it leaves view 30 as the control's pending mode; the case below does the same
        // with 31.
        return createActionSetPendingMode(kColourView);
    case embroidery::eMotifPending31:
        return createActionSetPendingMode(kFilesView);
    default:
        return nullptr;
    }
}

// Maps a binding number to an action that takes a position, for dragging the wheel round or moving
// a shape. The wheel and the shaper are the shared ones, so a drag changes the same values the
// other bindings show.
UIF::IUIFActionPosCB* CUIWinEmbroidery::bindColourPosition(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eColourTurn:
        return getColorWheel() != nullptr ? new UICEby::CUICEbyColorWheel::CActionTurnWheel(getColorWheel()) : nullptr;
    case embroidery::eShapeMove:
        return getShaper() != nullptr ? new UICEby::CUICEbyShaper::CActionMoveShape(getShaper()) : nullptr;
    default:
        return nullptr;
    }
}

} // namespace UIMRX
