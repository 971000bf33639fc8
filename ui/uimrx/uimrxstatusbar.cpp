#include "ui/uimrx/uimrxstatusbar.h"

#include "parameters/pari/paramids.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uici/iuiwinadapter.h"
#include "ui/uici/uiciclock.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewparametermodels.h"
#include "ui/uicsew/cuicsewwin.h"
#include "ui/uicutil/cmodelparamtobitmap.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uicutil/cuimodelfoot.h"
#include "ui/uicutil/cuimodelmodifiedpercentage.h"
#include "ui/uicutil/cuimodelvectorparam.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifmultipleselectedpresentationmodel.h"
#include "ui/uif/cuifselectedvaluemodel.h"
#include "ui/uif/cuifvaluemodelcomparison.h"
#include "ui/uif/cuifvaluestatemodel.h"
#include "ui/uimrx/cuimodellowerbobbinfilllevel.h"

namespace UIMRX::statusbar {

namespace {

    // kGreater and kValue are both 3 but unrelated: one is the comparison's operator, the other
    // its last argument. Changing one must not change the other.
    constexpr std::int32_t kGreater = 3;
    constexpr std::int32_t kValue = 3;
    constexpr float kPlateWide = 1.0F;
    constexpr float kPlateWidest = 7.0F;

    // Looks up the clock window when it is executed, not when it is made, so the action can be
    // bound before any window is registered.
    class CActionClockWindow : public UICI::IUIAction {
    public:
        void execute(UIF::CUIFWidget* widget) override
        {
            if (::CUIClock::IUIWinClock* window = UICI::getClockWindow())
                window->execute(widget);
        }
        // The work is done in execute; a confirmation token has no effect here.
        void doAction(UICI::CUIConfirmationTokenPtr) override {}
    };

} // namespace

UIF::CUIFValueModel* tension(UICI::IUIWinAdapter& window)
{
    return tension(window, PARI::SEW_THREAD_TENSION, PARI::SEW_THREAD_TENSION_OFFSET);
}

UIF::CUIFValueModel* tension(UICI::IUIWinAdapter& window, std::int32_t tensionId, std::int32_t offsetId)
{
    // The first argument supplies the value, the second the selection state. The tension's adapter
    // appears in both, so that selecting either the tension or its offset marks the display.
    return new UIF::CUIFValueStateModel(window.getParamAdapter(tensionId),
        new UIF::CUIFMultipleSelectedPresentationModel(
            window.getParamAdapter(tensionId), window.getParamAdapter(offsetId)));
}

UIF::CUIFValueModel* tensionLevel(UICI::IUIWinAdapter& window, bool animated)
{
    return tensionLevel(window, animated, PARI::SEW_THREAD_TENSION);
}

UIF::CUIFValueModel* tensionLevel(UICI::IUIWinAdapter& window, bool animated, std::int32_t tensionId)
{
    return new UICUtil::CUIModelModifiedPercentage(window.getParamAdapter(tensionId), animated);
}

UIF::CUIFPresentationModel* needle()
{
    // The needle is read by parameter id and not through a window's adapter, which is why this
    // function takes no window.
    return new UICUtil::CUIBitmapStreamFactory::CModelParamToBitmap(
        PARI::ZEL_NEEDLE_NAME, "IconStatusBarIconsNeedleSmallAlternate_", "needle_", true);
}

UIF::CUIFPresentationModel* selectable(UICSew::CUICSewWin& window)
{
    return window.getSewControl() != nullptr ? window.getSewControl()->getSelectionTypeModel() : nullptr;
}

UIF::CUIFPresentationModel* foot()
{
    UICUtil::CUIModelFoot* model = UICUtil::CUIModelFoot::getInstance();
    return model != nullptr ? model->getRealFootModel() : nullptr;
}

// The false means that only selection counts, not the active state; it is the argument that alarm
// lets its caller choose.
UIF::CUIFValueModel* bobbinLow() { return new UIF::CUIFSelectedValueModel(CUIModelLowerBobbinFillLevel::getInstance(), false); }

UIF::CUIFValueModel* fillLevel() { return CUIModelLowerBobbinFillLevel::getInstance(); }

UIF::CUIFValueModel* alarm(bool activeCounts)
{
    ::CUIClock::CUIModelTime* model = UICI::getClockTimeModel();
    // A default value model in place of null lets the widget be bound as usual and show no alarm.
    // time() does not do this and hands on null when there is no clock model.
    if (model == nullptr)
        return new UIF::CUIFDefaultValueModel();
    return new UIF::CUIFSelectedValueModel(model, activeCounts);
}

UIF::CUIFPresentationModel* time() { return UICI::getClockTimeModel(); }

UICI::IUIAction* clockWindow() { return new CActionClockWindow(); }

UIF::CUIFValueModel* plateWide(UICI::IUIWinAdapter& window)
{
    // The comparison is strict. A maximum width of 5.5 gives 1 here and 0 in plateWidest, 9 gives
    // 1 in both, and exactly 7 still gives 0 in plateWidest.
    return new UIF::CUIFValueModelComparison(window.getParamAdapter(PARI::ZEL_MAX_STITCH_WIDTH), kGreater, kPlateWide, kValue);
}

UIF::CUIFValueModel* plateWidest(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFValueModelComparison(
        window.getParamAdapter(PARI::ZEL_MAX_STITCH_WIDTH), kGreater, kPlateWidest, kValue);
}

UIF::CUIFValueModel* plateName()
{
    // The order matters: first the parameter with the list of names, then the one whose name is
    // looked up in it.
    return new UICUtil::CUIModelVectorParam(PARI::ZEL_STITCH_PLATE_AVAILABLE_NAMES, PARI::ZEL_STITCH_PLATE_NAME);
}

UIF::CUIFPresentationModel* plateAlert() { return UICSew::CUICSewModelStitchPlateAlerted::getInstance(); }

} // namespace UIMRX::statusbar
