/*
 * Connects the alarm-clock popup's layout to the clock by translating binding numbers into the
 * clock's models and actions. buildLayout() passes this object to the layout function, and the
 * getBound methods answer with null for a number they do not know. The knob bindings also need the
 * encoder map and give null without one.
 */
#include "ui/uimrx/cuiwinalarmclock.h"

#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/imiemapaction.h"
#include "ui/uif/cuifselectedvaluemodel.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

CUIWinAlarmClock::CUIWinAlarmClock(UICUtil::CUIClock* clock, UICI::IMIEMapAction* map)
    : mClock(clock)
    , mMap(map)
{
    ZEL_ASSERT(mClock != nullptr);
}

UIF::CUIFWidget* CUIWinAlarmClock::buildLayout() { return buildAlarmClockPopup(*this); }

UIF::CUIFPresentationModel* CUIWinAlarmClock::getBoundModel(std::int32_t binding)
{
    switch (binding) {
    case alarmClockPopup::eBackground:
        return backgroundImageModel();
    case alarmClockPopup::eClockTime:
        return mClock->getTimeModel();
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinAlarmClock::getBoundValueModel(std::int32_t binding)
{
    switch (binding) {
    // Each call creates a new wrapper around the clock's time model, whereas the hour, minute and
    // AM/PM models come from the clock itself.
    case alarmClockPopup::eNoValidTime:
        // The time model is active while the clock has no valid time.
        return new UIF::CUIFSelectedValueModel(mClock->getTimeModel(), true);
    case alarmClockPopup::eHour:
        return mClock->getSetTimeHourModel();
    case alarmClockPopup::eMinute:
        return mClock->getSetTimeMinuteModel();
    case alarmClockPopup::eAmPm:
        return mClock->getSetTimeAMPMModel();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinAlarmClock::getBoundAction(std::int32_t binding)
{
    switch (binding) {
    case alarmClockPopup::eStartSetTime:
        return mClock->getStartSetTimeAction();
    case alarmClockPopup::eSetTime:
        return mClock->getSetTimeAction();
    case alarmClockPopup::ePushHour:
        // Push and pop must name the same number, 1 for the hour and 2 for the minute. With a
        // different number the pop would not match the mapping that the push made.
        return mMap != nullptr ? mMap->pushValueAction(1, mClock->getSetTimeHourModel(), 0.0F, 0.0F) : nullptr;
    case alarmClockPopup::ePopHour:
        return mMap != nullptr ? mMap->popAction(1) : nullptr;
    case alarmClockPopup::ePushMinute:
        return mMap != nullptr ? mMap->pushValueAction(2, mClock->getSetTimeMinuteModel(), 0.0F, 0.0F) : nullptr;
    case alarmClockPopup::ePopMinute:
        return mMap != nullptr ? mMap->popAction(2) : nullptr;
    default:
        return nullptr;
    }
}

} // namespace UIMRX
