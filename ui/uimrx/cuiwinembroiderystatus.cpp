// The embroidery skeleton's bindings: the decks' models the sub-application
// and its control give; the status bar's, the status column's and the
// notice cards'.
#include "frame/sym/csystemmgr.h"
#include "parameters/pari/paramids.h"
#include "ui/uiceby/cuiactionebywait.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cuicebysolvaro.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicutil/cmodelparamtobitmap.h"
#include "ui/uicutil/cuimodelfoot.h"
#include "ui/uicutil/cuimodelissubsystemregistered.h"
#include "ui/uicutil/cuimodelmaindriverunning.h"
#include "ui/uicutil/cuimodelvectorparam.h"
#include "ui/uif/cuifselectedvaluemodel.h"
#include "ui/uimrx/uimrxstatusbar.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uimrx/cuiwinembroidery.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

// Resolves a model binding by trying sources in a fixed order: the background, then the bar's
// table, then the column's. Null comes back when none of them yields a model, so a caller must be
// ready for it.
UIF::CUIFPresentationModel* CUIWinEmbroidery::bindStatusModel(std::int32_t binding)
{
    if (binding == embroidery::eBackground)
        return backgroundImageModel();
    // A null from the bar's table means "not mine" and sends the search on to the column. This
    // relies on the binding ids having distinct values, as an id shared by both tables would be
    // answered by the bar first.
    if (UIF::CUIFPresentationModel* model = bindBarModel(binding))
        return model;
    return bindColumnModel(binding);
}

// Answers the skeleton's own values directly and leaves the rest to the bar and then the column.
// For example, eColumnTension matches no case here, gets null from bindBarValue's default, and is
// answered by bindColumnValue.
UIF::CUIFValueModel* CUIWinEmbroidery::bindStatusValue(std::int32_t binding)
{
    // The control may be null, so a case that calls into it has to check first.
    UICEby::CUICEbyControl* control = getControl();
    switch (binding) {
    case embroidery::eSetupActive:
        return getSetupActiveModel();
    case embroidery::eSubMode:
        return getModelSYMSubMode();
    // The braces give the local its own scope; without them the jump to the later labels would
    // cross its initialisation, which C++ rejects.
    case embroidery::eAdviceView: {
        UICEby::CUICEbySolvaroControl* advice = getSolvaroControl();
        return advice != nullptr ? advice->getLevelModel() : nullptr;
    }
    case embroidery::eTutorialActive:
        return control != nullptr ? control->getTutorialModel() : nullptr;
    // The control is itself the value model here, so a null control simply comes out as a null
    // model.
    case embroidery::eViewNumber:
        return control;
    default:
        if (UIF::CUIFValueModel* model = bindBarValue(binding))
            return model;
        return bindColumnValue(binding);
    }
}

// Follows the same bar-then-column order as the models and values, with null when neither has an
// action for the binding.
UIF::IUIFActionCB* CUIWinEmbroidery::bindStatusAction(std::int32_t binding)
{
    if (UIF::IUIFActionCB* action = bindBarAction(binding))
        return action;
    return bindColumnAction(binding);
}

// The status bar's: each copy asks for its own derived models (tension,
// percentage, comparisons, selected values); hoop, foot, main drive, clock
// and fill level are the shared ones.

UIF::CUIFPresentationModel* CUIWinEmbroidery::bindBarModel(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eBarNeedle:
        return statusbar::needle();
    case embroidery::eBarIdle:
        return getModelMaindriveRunning();
    case embroidery::eBarFoot:
        return statusbar::foot();
    // The alert binds to the shared foot model itself, while eBarFoot above goes through the
    // status bar's helper.
    case embroidery::eBarFootAlert:
        return UICUtil::CUIModelFoot::getInstance();
    case embroidery::eBarHoop:
        return getHoopModel();
    case embroidery::eBarTime:
        return statusbar::time();
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinEmbroidery::bindBarValue(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eBarTension:
        // The tension value is built from the thread tension and its offset; the level below takes
        // the tension parameter alone.
        return statusbar::tension(*this, PARI::EBY_THREAD_TENSION, PARI::EBY_THREAD_TENSION_OFFSET);
    case embroidery::eBarTensionLevel:
        return statusbar::tensionLevel(*this, false, PARI::EBY_THREAD_TENSION);
    case embroidery::eBarPlateWide:
        return statusbar::plateWide(*this);
    case embroidery::eBarPlateWidest:
        return statusbar::plateWidest(*this);
    case embroidery::eBarPlateName:
        return statusbar::plateName();
    case embroidery::eBarBobbinLow:
        return statusbar::bobbinLow();
    case embroidery::eBarFillLevel:
        return statusbar::fillLevel();
    case embroidery::eBarAlarm:
        return statusbar::alarm(true);
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinEmbroidery::bindBarAction(std::int32_t binding)
{
    // The clock window is the bar's single action. Null for any other id is what lets
    // bindStatusAction go on to the column.
    return binding == embroidery::eBarClockWindow ? statusbar::clockWindow() : nullptr;
}

// ---- The status column of the border screens and the notice cards ----
// Each copy of the column asks for its own models; the foot, the hoop and
// the drawer are the application's.

namespace {

    // Builds a new model on each call from four needle parameters: the available names, the
    // current name, the recommendation and the alternatives. No pointer is kept here, so the
    // result is the caller's only handle on it.
    UIF::CUIFPresentationModel* columnNeedleAdvice()
    {
        return new UICUtil::CUIModelVectorParamRecommendedAlternative(PARI::ZEL_NEEDLE_AVAILABLE_NAMES,
            PARI::ZEL_NEEDLE_NAME, PARI::ZEL_NEEDLE_RECOMMENDATION, PARI::ZEL_NEEDLE_ALTERNATIVES,
            "IconNeedleSelectionBig_", "", "needle_");
    }

} // namespace

UIF::CUIFPresentationModel* CUIWinEmbroidery::bindColumnModel(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eColumnNeedle:
        // Also a new object per call, so two copies of the column do not share it.
        return new UICUtil::CUIBitmapStreamFactory::CModelParamToBitmap(
            PARI::ZEL_NEEDLE_NAME, "IconStatusBarIconsNeedleSmallAlternate_", "needle_", true);
    case embroidery::eColumnNeedleAdvice:
        return columnNeedleAdvice();
    case embroidery::eColumnFoot:
        return statusbar::foot();
    case embroidery::eColumnFootAlert:
        return UICUtil::CUIModelFoot::getInstance();
    case embroidery::eNoticeDrawer:
        return getDrawer();
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinEmbroidery::bindColumnValue(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eColumnTension:
        // Uses the same parameters as eBarTension and eBarTensionLevel; change both places
        // together, or bar and column will show different tensions.
        return statusbar::tension(*this, PARI::EBY_THREAD_TENSION, PARI::EBY_THREAD_TENSION_OFFSET);
    case embroidery::eColumnTensionLevel:
        return statusbar::tensionLevel(*this, false, PARI::EBY_THREAD_TENSION);
    case embroidery::eColumnHoop:
        // The same hoop model that eBarHoop hands out as a presentation model; here it is bound as
        // a value.
        return getHoopModel();
    case embroidery::eColumnPlateWide:
        return statusbar::plateWide(*this);
    case embroidery::eColumnPlateWidest:
        return statusbar::plateWidest(*this);
    case embroidery::eColumnPlateName:
        return statusbar::plateName();
    case embroidery::eColumnBobbinLow:
        // The adapter warns from its own threshold, not the fill-level model's.
        return new UIF::CUIFSelectedValueModel(getParamAdapter(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL), false);
    // The progress model belongs to the control, so without a control the notice gets null. The
    // braces scope the local, as in bindStatusValue.
    case embroidery::eNoticeProgress: {
        UICEby::CUICEbyControl* control = getControl();
        return control != nullptr ? control->getRecalculateProgressModel() : nullptr;
    }
    default:
        return nullptr;
    }
}

// Last step of the action lookup: null from here means that no table has an action for the
// binding.
UIF::IUIFActionCB* CUIWinEmbroidery::bindColumnAction(std::int32_t binding)
{
    if (binding == embroidery::eNoticeWait)
        return getActionWait();
    return nullptr;
}

// Makes a separate model for each call, even for a name asked for before.
UIF::CUIFPresentationModel* CUIWinEmbroidery::getBoundRegisteredModel(const char* name)
{
    // Checked before the model is built, so none is created while there is no system manager; the
    // caller gets null instead.
    if (!SYM::CSystemMGR::hasInstance())
        return nullptr;
    return new UICUtil::CUIModelIsSubSystemRegistered(name);
}

} // namespace UIMRX
