/*
 * Connects the popup's screen to the condition model: buildLayout hands the window to
 * buildViolated, and the getBound methods turn a binding id into the model, value or action behind
 * it. The conditions, the confirmation flag and the cancel and confirm actions come straight from
 * mConditions, while the page count and the FFY check get a new model at each request. An id a
 * method does not list gives null.
 */
#include "ui/uimrx/cuiwinviolatedconditions.h"

#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uici/imiemapaction.h"
#include "ui/uicutil/cuimodelissubsystemregistered.h"
#include "ui/uicutil/cuimodelviolatedconditions.h"
#include "ui/uif/cuifmaxvaluemodel.h"
#include "ui/uif/cuifpresentationtovaluemodel.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {
    // The help page moves by the knobs' increments at this scaling.
    constexpr float kHelpScrollScaling = 720.0F;
} // namespace

CUIWinViolatedConditions::CUIWinViolatedConditions(UICUtil::CUIModelViolatedConditions* model)
    : TWindowBinder<UICUtil::IUIWinViolatedConditions>(model)
    , mConditions(model)
{
}

UIF::CUIFWidget* CUIWinViolatedConditions::buildLayout()
{
    // The first listed item, so that a machine without a screen shows it too.
    auto* first = dynamic_cast<UICUtil::CUIModelViolatedConditions::CCondition*>(mConditions->getItemModel(1.0F));
    // A first item that is null or no CCondition is traced as "none"; the layout is built either
    // way.
    UICUtil::traceText(TCSI::eTraceInfo,
        "CUIWinViolatedConditions: opens with " + std::to_string(static_cast<int>(mConditions->getMax()))
            + " condition(s), first item "
            + (first != nullptr ? std::to_string(static_cast<int>(first->getValue())) : "none"));
    return buildViolated(*this);
}

UIF::CUIFPresentationModel* CUIWinViolatedConditions::getBoundModel(std::int32_t binding)
{
    return binding == violated::eBackground ? backgroundImageModel() : nullptr;
}

UIF::CUIFValueModel* CUIWinViolatedConditions::getBoundValueModel(std::int32_t binding)
{
    switch (binding) {
    case violated::eConditions:
        return mConditions;
    case violated::eNeedsConfirmation:
        return mConditions->getNeedsUserConfirmationModel();
    case violated::ePageCount:
        return new UIF::CUIFMaxValueModel(mConditions, 0.0F);
    case violated::eFfyRegistered:
        // The registration model is wrapped so that it can be read as a number: 1 with FFY
        // registered, 0 without.
        return new UIF::CUIFPresentationToValueModel(new UICUtil::CUIModelIsSubSystemRegistered("FFY"));
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinViolatedConditions::getBoundAction(std::int32_t binding)
{
    switch (binding) {
    case violated::eCancel:
        return mConditions->getCancelAction();
    case violated::eConfirm:
        return mConditions->getConfirmAction();
    case violated::ePushScroll:
        // The map is read at the moment of the request, so setEncoderMap has to come earlier;
        // without a map there is no scroll action.
        return mMap != nullptr ? new CActionPushScroll(mMap, kHelpScrollScaling, 0.0F, kHelpScrollScaling, 0.0F)
                               : nullptr;
    case violated::ePopScroll:
        return popBothEncoders(mMap);
    default:
        return nullptr;
    }
}

} // namespace UIMRX
