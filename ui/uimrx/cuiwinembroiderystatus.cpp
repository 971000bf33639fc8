// The embroidery skeleton's bindings: the decks' models the sub-application
// and its control give.
#include "ui/uiceby/cuicebysolvaro.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uimrx/cuiwinembroidery.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include "parameters/pari/paramids.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uicutil/cuimodelfoot.h"
#include "ui/uicutil/cuimodelmaindriverunning.h"
#include "ui/uimrx/uimrxstatusbar.h"

namespace UIMRX {

UIF::CUIFPresentationModel* CUIWinEmbroidery::bindStatusModel(std::int32_t binding)
{
    if (binding == embroidery::eBackground)
        return backgroundImageModel();
    return bindBarModel(binding);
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
        return bindBarValue(binding);
    }
}

UIF::IUIFActionCB* CUIWinEmbroidery::bindStatusAction(std::int32_t binding) { return bindBarAction(binding); }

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
    return binding == embroidery::eBarClockWindow ? statusbar::clockWindow() : nullptr;
}

} // namespace UIMRX
