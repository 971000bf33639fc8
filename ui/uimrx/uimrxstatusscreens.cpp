#include "ui/uimrx/uimrxstatusscreens.h"

#include "ui/uici/iuiwinadapter.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uicutil/cuimodelispunchtoolactive.h"
#include "ui/uicutil/cuimodelobservables.h"
#include "ui/uicutil/cuimodelvectorparam.h"
#include "ui/uif/cuifselectedvaluemodel.h"

namespace UIMRX::statusscreens {

namespace {

    constexpr std::int32_t kThreadTensionOffset = 15;

} // namespace

UIF::CUIFValueModel* tensionOffsetSet(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFSelectedValueModel(window.getParamAdapter(kThreadTensionOffset), false);
}

UIF::CUIFValueModel* tensionObservables() { return new UICUtil::CUIModelObservables("TTA-Pos"); }

UIF::CUIFValueModel* needleList()
{
    return new UICUtil::CUIModelVectorParam(533, 534, "IconNeedleSelectionBig_", "", "needle_");
}

UIF::CUIFValueModel* plateList()
{
    return new UICUtil::CUIModelVectorParam(211, 525, "IconNeedleSelectionStitch_plate_", "", "stitch_plate_");
}

UIF::CUIFValueModel* needleTypeList() { return new UICUtil::CUIModelVectorParam(212, 378, "needle_type_"); }

UIF::CUIFValueModel* needleSizeList() { return new UICUtil::CUIModelVectorParam(379, 380); }

UIF::CUIFValueModel* punchTool() { return UICUtil::CUIModelIsPunchToolActive::getInstance(); }

UIF::CUIFValueModel* alarmHour()
{
    UICUtil::CUIClock* clock = UICUtil::CUIClock::getInstance();
    return clock != nullptr ? clock->getAlarmHourModel() : nullptr;
}

UIF::CUIFValueModel* alarmMinute()
{
    UICUtil::CUIClock* clock = UICUtil::CUIClock::getInstance();
    return clock != nullptr ? clock->getAlarmMinuteModel() : nullptr;
}

UIF::CUIFValueModel* alarmAmPm()
{
    UICUtil::CUIClock* clock = UICUtil::CUIClock::getInstance();
    return clock != nullptr ? clock->getAlarmAMPMModel() : nullptr;
}

UIF::IUIFActionCB* alarmStart()
{
    UICUtil::CUIClock* clock = UICUtil::CUIClock::getInstance();
    return clock != nullptr ? clock->getStartSetTimeAction() : nullptr;
}

UIF::IUIFActionCB* alarmSet()
{
    UICUtil::CUIClock* clock = UICUtil::CUIClock::getInstance();
    return clock != nullptr ? clock->getSetTimeAction() : nullptr;
}

UIF::IUIFActionCB* alarmText()
{
    UICUtil::CUIClock* clock = UICUtil::CUIClock::getInstance();
    return clock != nullptr ? clock->getAlarmTextAction() : nullptr;
}

} // namespace UIMRX::statusscreens
