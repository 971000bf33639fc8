/*
 * Builds the models behind the centre panel's width, length and needle displays by stacking new
 * model objects over the window's parameter adapters. A text can take its value from one model and
 * its states from another, joined by a CUIFValueStateModel before the number is formatted. Nothing
 * is kept here between calls.
 */
#include "ui/uimrx/uimrxcentrepanel.h"

#include "parameters/pari/paramids.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicsew/cuicsewmodelstitchlength.h"
#include "ui/uicsew/cuicsewwin.h"
#include "ui/uif/cuifactionselectvaluefrommodel.h"
#include "ui/uif/cuifmultipleselectedpresentationmodel.h"
#include "ui/uif/cuifmultipliedvaluemodel.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uif/cuifvaluedefaultmodel.h"
#include "ui/uif/cuifvaluestatemodel.h"

namespace UIMRX::centrepanel {

namespace {

    constexpr const char* kTenths = "%.1f";
    constexpr float kTenth = 0.1F;
    constexpr float kNeedleFactor = 5.0F;

} // namespace

UIF::CUIFPresentationModel* widthText(UICSew::CUICSewWin& window)
{
    // The first adapter supplies the number, the second only the states.
    return new UIF::CUIFNumericTextPresentationModel(
        new UIF::CUIFValueStateModel(
            window.getParamAdapter(PARI::SEW_PATTERN_OVERALL_WIDTH), window.getParamAdapter(PARI::SEW_SCALE_X)),
        kTenths, kTenth);
}

UIF::CUIFPresentationModel* lengthText(UICSew::CUICSewWin& window, UICSew::CUICSewModelStitchLength* length)
{
    // The cast gives both branches a common type; the compiler does not look for a shared base
    // class of two different pointers by itself.
    UIF::CUIFPresentationModel* state = length != nullptr
        ? static_cast<UIF::CUIFPresentationModel*>(new UIF::CUIFMultipleSelectedPresentationModel(length, length))
        : window.getParamAdapter(PARI::SEW_SCALE_Y);
    return new UIF::CUIFNumericTextPresentationModel(
        new UIF::CUIFValueStateModel(window.getParamAdapter(PARI::SEW_PATTERN_OVERALL_LENGTH), state), kTenths, kTenth);
}

UIF::CUIFPresentationModel* overallLengthText(UICSew::CUICSewWin& window)
{
    return new UIF::CUIFNumericTextPresentationModel(
        window.getParamAdapter(PARI::SEW_PATTERN_OVERALL_LENGTH), kTenths, kTenth);
}

UIF::CUIFPresentationModel* needleOffset(UICSew::CUICSewWin& window)
{
    // An offset of 1.5 is shown as 7.5.
    return new UIF::CUIFMultipliedValueModel(window.getParamAdapter(PARI::SEW_OFFSET_X), kNeedleFactor);
}

UIF::IUIFActionCB* needleCentre(UICSew::CUICSewWin& window)
{
    UICI::CUIParamAdapter* offset = window.getParamAdapter(PARI::SEW_OFFSET_X);
    // The adapter is passed twice: as the target to write and as the model whose default is
    // written.
    return new UIF::CUIFActionSelectValueFromModel(offset, new UIF::CUIFValueDefaultModel(offset, 0.0F));
}

} // namespace UIMRX::centrepanel
