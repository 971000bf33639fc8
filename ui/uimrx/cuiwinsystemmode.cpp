/*
 * Ties the system mode layout to the window's models and actions. buildLayout passes the window
 * itself to buildSysmode, and the getBound methods that take a binding turn that number into a
 * model or an action, with null for a number they do not list. A new binding therefore needs its
 * own case in the method of its kind.
 */
#include "ui/uimrx/cuiwinsystemmode.h"

#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuimodelobservables.h"
#include "ui/uicutil/cuimodelparams.h"
#include "ui/uicutil/cuiparamtracker.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

UIF::CUIFWidget* CUIWinSystemMode::buildLayout()
{
    // So that a machine without a screen shows what opened.
    UICUtil::traceText(TCSI::eTraceInfo,
        "CUIWinSystemMode: opens on sub mode " + std::to_string(static_cast<int>(getSubModeModel()->getValue())));
    return buildSysmode(*this);
}

UIF::CUIFPresentationModel* CUIWinSystemMode::getBoundModel(std::int32_t binding)
{
    switch (binding) {
    case sysmode::eBackground:
        return backgroundImageModel();
    // The tracker's model is given out here and again in getBoundValueModel, under two different
    // bindings.
    case sysmode::eTrackerGraph:
        return getParamTrackerModel();
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinSystemMode::getBoundValueModel(std::int32_t binding)
{
    switch (binding) {
    case sysmode::eSubMode:
        return getSubModeModel();
    case sysmode::eRunMode:
        return getRunModeModel();
    case sysmode::eObservables:
        // The lists belong to the tree they were made for.
        return createObservablesModel();
    // Every request makes a new object, unlike the sub mode and run mode cases.
    case sysmode::eParams:
        return new UICUtil::CUIModelParams();
    case sysmode::eTracker:
        return getParamTrackerModel();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinSystemMode::getBoundAction(std::int32_t binding)
{
    switch (binding) {
    // The arguments are run mode and sub mode: this asks for 0,0 and the next case for 2,0.
    case sysmode::eSew:
        return createModeAction(0, 0);
    case sysmode::eSrc:
        return createModeAction(2, 0);
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinSystemMode::getBoundSaveAction(std::int32_t id)
{
    return getSaveRestoreParamsAction()->createSaveAction(id);
}

UIF::IUIFActionCB* CUIWinSystemMode::getBoundRestoreAction()
{
    return getSaveRestoreParamsAction()->createRestoreAction();
}

} // namespace UIMRX
