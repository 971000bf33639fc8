// The embroidery skeleton's bindings: the decks' models the sub-application
// and its control give; the status column's and the notice cards'.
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
#include "ui/uicutil/cuimodelmodifiedpercentage.h"
#include "ui/uicutil/cuimodelvectorparam.h"
#include "ui/uif/cuifmultipleselectedpresentationmodel.h"
#include "ui/uif/cuifselectedvaluemodel.h"
#include "ui/uif/cuifvaluestatemodel.h"
#include "ui/uimrx/uimrxstatusbar.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uimrx/cuiwinembroidery.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

UIF::CUIFPresentationModel* CUIWinEmbroidery::bindStatusModel(std::int32_t binding)
{
    if (binding == embroidery::eBackground)
        return backgroundImageModel();
    return bindColumnModel(binding);
}

UIF::CUIFValueModel* CUIWinEmbroidery::bindStatusValue(std::int32_t binding)
{
    UICEby::CUICEbyControl* control = getControl();
    switch (binding) {
    case embroidery::eSetupActive:
        return getSetupActiveModel();
    case embroidery::eSubMode:
        return getModelSYMSubMode();
    case embroidery::eAdviceView:
        return getSolvaroControl();
    case embroidery::eTutorialActive:
        return control != nullptr ? control->getTutorialModel() : nullptr;
    case embroidery::eViewNumber:
        return control;
    default:
        return bindColumnValue(binding);
    }
}

UIF::IUIFActionCB* CUIWinEmbroidery::bindStatusAction(std::int32_t binding) { return bindColumnAction(binding); }

// ---- The status column of the border screens and the notice cards ----
// Each copy of the column asks for its own models; the foot, the hoop and
// the drawer are the application's.

namespace {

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
        return new UIF::CUIFValueStateModel(getParamAdapter(PARI::EBY_THREAD_TENSION),
            new UIF::CUIFMultipleSelectedPresentationModel(
                getParamAdapter(PARI::EBY_THREAD_TENSION), getParamAdapter(PARI::EBY_THREAD_TENSION_OFFSET)));
    case embroidery::eColumnTensionLevel:
        return new UICUtil::CUIModelModifiedPercentage(getParamAdapter(PARI::EBY_THREAD_TENSION), false);
    case embroidery::eColumnHoop:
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
    case embroidery::eNoticeProgress: {
        UICEby::CUICEbyControl* control = getControl();
        return control != nullptr ? control->getRecalculateProgressModel() : nullptr;
    }
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinEmbroidery::bindColumnAction(std::int32_t binding)
{
    if (binding == embroidery::eNoticeWait)
        return getActionWait();
    return nullptr;
}

UIF::CUIFPresentationModel* CUIWinEmbroidery::getBoundRegisteredModel(const char* name)
{
    if (!SYM::CSystemMGR::hasInstance())
        return nullptr;
    return new UICUtil::CUIModelIsSubSystemRegistered(name);
}

} // namespace UIMRX
