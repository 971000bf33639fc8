/*
 * Supplies the status screens with list models for needles and plates, with the clock's alarm
 * models and actions, and with the keypad for the presser foot number. The alarm functions look
 * the clock up on each call and return null while there is none. The keypad functions all work on
 * one text model owned by the foot model, so what the digits, backspace and clear do to it appears
 * through footNumber.
 */
#include "ui/uimrx/uimrxstatusscreens.h"

#include "ui/uici/iuiaction.h"
#include "ui/uici/iuiwinadapter.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uicutil/cuimodelfoot.h"
#include "ui/uicutil/cuimodelispunchtoolactive.h"
#include "ui/uicutil/cuimodelobservables.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uicutil/cuimodelvectorparam.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uif/cuifactionselectvalue.h"
#include "ui/uif/cuifselectedvaluemodel.h"

namespace UIMRX::statusscreens {

namespace {

    // The key function that confirms the fitted presser foot.
    constexpr std::uint16_t kFootKeyFunction = 17;
    // Indexed by the digit itself. The literals live as long as the program, so an action may keep
    // the pointer.
    constexpr const char* kDigits[] = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" };

    // The single text that all keypad actions edit; a separate text for any of them would break
    // the entry.
    UICUtil::CUIModelText* footText() { return UICUtil::CUIModelFoot::getInstance()->getTextModel(); }

} // namespace

UIF::CUIFValueModel* tensionOffsetSet(UICI::IUIWinAdapter& window, std::int32_t offsetId)
{
    // With false, the value reflects the selection of the offset and not its active state.
    return new UIF::CUIFSelectedValueModel(window.getParamAdapter(offsetId), false);
}

UIF::CUIFValueModel* tensionObservables() { return new UICUtil::CUIModelObservables("TTA-Pos"); }

UIF::CUIFValueModel* needleList()
{
    // markedNeedleList uses the same pair of ids and the same prefixes, with two more ids for its
    // marks, so a change here belongs there as well. plateList and markedPlateList are tied in the
    // same way.
    return new UICUtil::CUIModelVectorParam(533, 534, "IconNeedleSelectionBig_", "", "needle_");
}

UIF::CUIFValueModel* plateList()
{
    return new UICUtil::CUIModelVectorParam(211, 525, "IconNeedleSelectionStitch_plate_", "", "stitch_plate_");
}

UIF::CUIFValueModel* needleTypeList() { return new UICUtil::CUIModelVectorParam(212, 378, "needle_type_"); }

UIF::CUIFValueModel* needleSizeList() { return new UICUtil::CUIModelVectorParam(379, 380); }

UIF::CUIFValueModel* markedNeedleList()
{
    return new UICUtil::CUIModelVectorParamRecommendedAlternative(
        533, 534, 220, 221, "IconNeedleSelectionBig_", "", "needle_");
}

UIF::CUIFValueModel* markedPlateList()
{
    return new UICUtil::CUIModelVectorParamRecommendedAlternative(
        211, 525, 223, 224, "IconNeedleSelectionStitch_plate_", "", "stitch_plate_");
}

UIF::CUIFValueModel* punchTool() { return UICUtil::CUIModelIsPunchToolActive::getInstance(); }

UIF::CUIFValueModel* alarmHour()
{
    // The clock is asked for anew each time and no pointer is kept, so a clock created later is
    // found by the next call.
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

UIF::IUIFActionCB* footKeyOn(UICUtil::CUIVFMActionDelegator* keys, UICI::CUIParamAdapter* recognised)
{
    if (keys == nullptr)
        return nullptr;
    // The pushed key function carries an action that sets recognised to 0 when it runs. The select
    // action is wrapped in a CUIActionAction to fit what the delegator takes.
    return keys->createPushAction(
        kFootKeyFunction, new UICI::CUIActionAction(new UIF::CUIFActionSelectValue(recognised, 0.0F)));
}

UIF::IUIFActionCB* footKeyOff(UICUtil::CUIVFMActionDelegator* keys)
{
    // The pop has to name the same key function as the push in footKeyOn, which the shared
    // constant ensures.
    return keys != nullptr ? keys->createPopAction(kFootKeyFunction) : nullptr;
}

UIF::IUIFActionCB* footDigit(int digit)
{
    // The range is checked before the table is indexed: footDigit(7) appends "7", while -1 and 10
    // give null.
    if (digit < 0 || digit > 9)
        return nullptr;
    return new UICUtil::CUIModelText::CActionAddText(footText(), kDigits[digit]);
}

// Each call makes a new action, but all of them act on the same text, so several buttons can be
// bound independently.
UIF::IUIFActionCB* footBackspace() { return new UICUtil::CUIModelText::CActionBackSpace(footText()); }

UIF::IUIFActionCB* footClear() { return new UICUtil::CUIModelText::CActionClear(footText()); }

// Returns the text model itself, not a copy, so the number shown follows every key press.
UIF::CUIFPresentationModel* footNumber() { return footText(); }

} // namespace UIMRX::statusscreens
