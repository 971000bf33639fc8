/*
 * Shows the local time, lets the user set the time and the alarm, and opens the alarm window when
 * the alarm minute comes. A cyclic timer refreshes the time model and checks the alarm. Opening
 * the window loads the edit models through startSetTime, and setTime later takes over those that
 * report themselves selected. Hour texts go through formatHour, which reads the display format
 * parameter at each call, so a change of format needs only a new notification.
 */
#include "ui/uicutil/cuiclock.h"

#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "platform/os/Time.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/cuiaudiooutputdevice.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifwidget.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>

namespace UICUtil {

namespace {
    constexpr const char* kSource = "cuiclock";
    constexpr std::int32_t kTwelveHours = 1;

    // Holds the first clock constructed, or null. It is atomic, so getInstance needs no lock.
    std::atomic<CUIClock*> gInstance { nullptr };

    // The latest published value of the parameter; none, and one of
    // another type, counts as 0.
    std::int32_t intParameter(std::int32_t id)
    {
        std::int32_t value = 0;
        return PARI::getIntParameterValue(static_cast<PARI::PARAM_ID>(id), value) ? value : 0;
    }

    bool boolParameter(std::int32_t id)
    {
        bool value = false;
        return PARI::getBoolParameterValue(static_cast<PARI::PARAM_ID>(id), value) && value;
    }

    // Looks the point up and starts and enables it before first use. The result is null without a
    // point manager, and writeRtc skips a null output.
    template <class P> P* preparedPoint(IOPI::IIOPointMGR* points, const char* name, P* (*cast)(IOPI::IIOPoint*))
    {
        P* point = points != nullptr ? cast(points->getIOPoint(name)) : nullptr;
        if (point != nullptr) {
            point->startup();
            point->enable();
        }
        return point;
    }

    // Units in bits 0-3, the tens above them within tensBits bits.
    std::int32_t bcd(std::int32_t value, std::int32_t tensBits)
    {
        // For minute 59 and 3 bits this gives 9 | (5 << 4), which is 0x59; hour 23 with 2 bits
        // gives 0x23. Tens that don't fit the width are cut off, so callers check the range first.
        return (value % 10) | (((value / 10) & ((1 << tensBits) - 1)) << 4);
    }

    // Converting NaN to an integer is undefined, so it is caught and counts as 0. Otherwise the
    // fraction is dropped: 7.9 gives 7.
    std::int32_t whole(float value) { return std::isnan(value) ? 0 : static_cast<std::int32_t>(value); }
} // namespace

// ---- the time model

} // namespace UICUtil

namespace CUIClock {

CUIModelTime::CUIModelTime()
{
    // The providers are created once; update() later rewrites the text buffers in place and does
    // not hand the text over again.
    UIF::assignReference(mTimeProvider, new UIF::CUIFSimpleTextProvider(mTimeText, false));
    UIF::assignReference(mAmPmProvider, new UIF::CUIFSimpleTextProvider(mAmPm, false));
    UIF::assignReference(mAmPmModel, new UIF::CUIFSimpleTextPresentationModel(mAmPm, false));
    listenToParameter(PARI::ZEL_CLOCK_DISPLAY_FORMAT, true);
    listenToParameter(PARI::ZEL_CLOCK_ALARM_ACTIVE, true);
}

CUIModelTime::~CUIModelTime()
{
    // Listening ends first, because a parameter message runs update(), which uses the am/pm model
    // dropped below.
    listenToAllParameters(false);
    UIF::dropReference(mTimeProvider);
    UIF::dropReference(mAmPmProvider);
    UIF::dropReference(mAmPmModel);
}

UIF::IUIFTextProvider* CUIModelTime::getTextProvider() { return mTimeProvider; }

bool CUIModelTime::isActive() { return UICUtil::CUIClock::getHour() > 23; }

bool CUIModelTime::isSelected() { return UICUtil::boolParameter(PARI::ZEL_CLOCK_ALARM_ACTIVE); }

void CUIModelTime::beforeDraw(UIF::CUIFWidget* widget)
{
    // The am/pm mark is given to the widget right before it draws. In 24-hour display that text is
    // empty.
    if (widget != nullptr)
        widget->setTextForAllAspects(mAmPmProvider);
}

void CUIModelTime::onMessage(const PARI::CMsgPARParameterChanged&) { update(); }

void CUIModelTime::update()
{
    const std::int32_t hour = UICUtil::CUIClock::getHour();
    char hourText[12] = {};
    std::int32_t indicator = 0;
    UICUtil::CUIClock::formatHour(hour, hourText, mAmPm, indicator);
    if (hour > 23)
        std::snprintf(mTimeText, sizeof mTimeText, "??:??");
    else
        std::snprintf(mTimeText, sizeof mTimeText, "%s:%02d", hourText, UICUtil::CUIClock::getMinute());
    notifyListeners();
    // The am/pm model has listeners of its own, which the call above does not reach.
    mAmPmModel->notifyListeners();
}

// ---- the alarm-clock window

IUIWinClock::IUIWinClock()
    : UICUtil::IUIWinPopup(true)
{
    UICI::setClockWindow(this);
}

IUIWinClock::~IUIWinClock()
{
    // Another window may have registered since, and its entry must not be cleared.
    if (UICI::getClockWindow() == this)
        UICI::setClockWindow(nullptr);
}

void IUIWinClock::show(PegThing* parent)
{
    // The edit fields are loaded before the window appears, so it opens with the current time and
    // alarm.
    if (UICUtil::CUIClock* clock = UICUtil::CUIClock::getInstance())
        clock->startSetTime();
    UICUtil::IUIWinPopup::show(parent);
}

} // namespace CUIClock

namespace UICUtil {

// ---- the edit models

float CUIClock::CModelAMPM::getValue() { return static_cast<float>(mHour->getIndicator()); }

void CUIClock::CModelAMPM::setValue(float value)
{
    const std::int32_t wanted = whole(value);
    const std::int32_t indicator = mHour->getIndicator();
    if (wanted == indicator)
        return;
    const auto amOrPm = [](std::int32_t v) { return v == CModelHour::eAm || v == CModelHour::ePm; };
    // Changing between am and pm moves the hour by half a day and keeps it within 0 to 23: 9
    // becomes 21, and 21 becomes (21 + 12) % 24 = 9.
    if (amOrPm(wanted) && amOrPm(indicator))
        mHour->UIF::CUIFDefaultValueModel::setValue(static_cast<float>((mHour->getHour() + 12) % 24));
    mHour->setIndicator(wanted);
    // This runs formatHour again, which derives the indicator from the hour and the display
    // format; the shifted hour is what lasts.
    mHour->notifyListeners();
}

UIF::IUIFTextProvider* CUIClock::CModelAMPM::getTextProvider() { return mHour->getAmPmProvider(); }

bool CUIClock::CModelAMPM::isEnabled() { return mHour->getIndicator() != CModelHour::e24Hours; }

bool CUIClock::CModelAMPM::isVisible() { return mHour->getIndicator() != CModelHour::e24Hours; }

CUIClock::CModelHour::CModelHour()
{
    UIF::assignReference(mAmPmModel, new UIF::CUIFSimpleTextPresentationModel(mAmPm, false));
    // The am/pm model gets a plain pointer back to this hour model, which holds the reference to
    // it.
    UIF::assignReference(mAMPM, new CModelAMPM(this));
    // Fills the texts and the indicator for hour 0, so they are valid before the first
    // notification.
    formatHour(0, mHourText, mAmPm, mIndicator);
}

CUIClock::CModelHour::~CModelHour()
{
    UIF::dropReference(mHourProvider);
    UIF::dropReference(mAmPmProvider);
    UIF::dropReference(mAmPmModel);
    UIF::dropReference(mAMPM);
}

UIF::IUIFTextProvider* CUIClock::CModelHour::getTextProvider()
{
    if (mHourProvider == nullptr)
        UIF::assignReference(mHourProvider, new UIF::CUIFSimpleTextProvider(mHourText, false));
    return mHourProvider;
}

UIF::IUIFTextProvider* CUIClock::CModelHour::getAmPmProvider()
{
    if (mAmPmProvider == nullptr)
        UIF::assignReference(mAmPmProvider, new UIF::CUIFSimpleTextProvider(mAmPm, false));
    return mAmPmProvider;
}

void CUIClock::CModelHour::notifyListeners()
{
    // The texts are rebuilt before anyone is told, since listeners read them. The am/pm text and
    // the am/pm switch depend on the hour too and are notified with it.
    formatHour(getHour(), mHourText, mAmPm, mIndicator);
    UIF::CUIFDefaultValueModel::notifyListeners();
    mAmPmModel->notifyListeners();
    mAMPM->notifyListeners();
}

void CUIClock::CModelHour::setValue(float value)
{
    // Only whole hours are stored, whatever fraction the widget delivers.
    UIF::CUIFDefaultValueModel::setValue(static_cast<float>(whole(value)));
}

CUIClock::CModelMinute::CModelMinute()
{
    setMax(59.0F);
    std::snprintf(mText, sizeof mText, "%02d", 0);
}

CUIClock::CModelMinute::~CModelMinute() { UIF::dropReference(mProvider); }

UIF::IUIFTextProvider* CUIClock::CModelMinute::getTextProvider()
{
    if (mProvider == nullptr)
        UIF::assignReference(mProvider, new UIF::CUIFSimpleTextProvider(mText, false));
    return mProvider;
}

void CUIClock::CModelMinute::notifyListeners()
{
    // As with the hour, the text has to be current before the listeners look at it.
    std::snprintf(mText, sizeof mText, "%02d", whole(getValue()));
    UIF::CUIFDefaultValueModel::notifyListeners();
}

void CUIClock::CModelMinute::setValue(float value)
{
    UIF::CUIFDefaultValueModel::setValue(static_cast<float>(whole(value)));
}

// ---- the clock

CUIClock::CUIClock()
{
    CUIClock* expected = nullptr;
    // Only the first clock is recorded. A second one raises the assertion and leaves the entry
    // untouched.
    if (!gInstance.compare_exchange_strong(expected, this))
        TCSI::assertFailed(kSource, __LINE__);
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    mRtcHourIn = preparedPoint(points, "diRtcHour", &IOPI::asDigitalInput);
    mRtcMinuteIn = preparedPoint(points, "diRtcMinute", &IOPI::asDigitalInput);
    mRtcHourOut = preparedPoint(points, "doRtcHour", &IOPI::asDigitalOutput);
    mRtcMinuteOut = preparedPoint(points, "doRtcMinute", &IOPI::asDigitalOutput);
    UIF::assignReference(mTime, new CUIModelTime());
    // The time text is filled before the model is made known to the rest of the UI.
    mTime->update();
    UICI::setClockTimeModel(mTime);
    startTimerCyclic(kTickMs);
    listenToParameter(PARI::ZEL_CLOCK_DISPLAY_FORMAT, true);
    UIF::assignReference(mStartSetTime, new CActionStartSetTime(this, kSource, __LINE__));
    UIF::assignReference(mSetTime, new CActionSetTime(this, kSource, __LINE__));
    // Hours run 0 to 23 in either display.
    for (CModelHour** hour : { &mSetHour, &mAlarmHour }) {
        UIF::assignReference(*hour, new CModelHour());
        (*hour)->setMax(23.0F);
    }
    UIF::assignReference(mSetMinute, new CModelMinute());
    UIF::assignReference(mAlarmMinute, new CModelMinute());
}

CUIClock::~CUIClock()
{
    // The timer and the parameter messages use the models without a null check, so both are
    // stopped before any model is dropped.
    stopTimer();
    listenToAllParameters(false);
    UIF::dropReference(mSetHour);
    UIF::dropReference(mSetMinute);
    UIF::dropReference(mAlarmHour);
    UIF::dropReference(mAlarmMinute);
    UIF::dropReference(mStartSetTime);
    UIF::dropReference(mSetTime);
    if (UICI::getClockTimeModel() == mTime)
        UICI::setClockTimeModel(nullptr);
    UIF::dropReference(mTime);
    CUIClock* expected = this;
    // Clears the entry only if it names this clock, so destroying an unrecorded second one leaves
    // the first in place.
    gInstance.compare_exchange_strong(expected, nullptr);
}

CUIClock* CUIClock::getInstance() { return gInstance.load(); }

bool CUIClock::isTwelveHourDisplay() { return intParameter(PARI::ZEL_CLOCK_DISPLAY_FORMAT) == kTwelveHours; }

void CUIClock::formatHour(std::int32_t h, char (&hourText)[12], char (&amPm)[4], std::int32_t& indicator)
{
    // The 24-hour result is set first, so the early return leaves all three outputs filled.
    std::snprintf(hourText, sizeof hourText, "%02d", h);
    amPm[0] = '\0';
    indicator = CModelHour::e24Hours;
    if (!isTwelveHourDisplay())
        return;
    if (h >= 0 && h <= 23)
        std::snprintf(hourText, sizeof hourText, "%02d", h == 0 ? 12 : (h > 12 ? h - 12 : h));
    const bool am = h >= 0 && h <= 11;
    std::snprintf(amPm, sizeof amPm, "%s", am ? "am" : "pm");
    indicator = am ? CModelHour::eAm : CModelHour::ePm;
}

std::int32_t CUIClock::getHour() { return platform::os::getLocalTime().hour; }

std::int32_t CUIClock::getMinute() { return platform::os::getLocalTime().minute; }

void CUIClock::startSetTime()
{
    // The time is read once, so hour and minute belong to the same moment.
    const platform::os::LocalTime now = platform::os::getLocalTime();
    const std::pair<UIF::CUIFDefaultValueModel*, std::int32_t> loads[] = {
        { mSetHour, now.hour },
        { mSetMinute, now.minute },
        { mAlarmHour, intParameter(PARI::ZEL_CLOCK_ALARM_HOUR) },
        { mAlarmMinute, intParameter(PARI::ZEL_CLOCK_ALARM_MINUTE) },
    };
    for (const auto& [model, value] : loads) {
        // Default and value are set to the same number, so each field starts out from what was
        // loaded.
        model->setDefault(static_cast<float>(value));
        model->setValue(static_cast<float>(value));
    }
}

void CUIClock::writeRtc(std::int32_t hour, std::int32_t minute)
{
    // Two bits hold the tens of an hour, at most 2; the minute needs three, as its tens go up to
    // 5.
    if (mRtcHourOut != nullptr)
        mRtcHourOut->setValue(bcd(hour, 2));
    if (mRtcMinuteOut != nullptr)
        mRtcMinuteOut->setValue(bcd(minute, 3));
}

void CUIClock::setTime()
{
    // Hour and minute are written as a pair even if only one was edited. The alarm fields below
    // are sent one by one.
    if (mSetHour->isSelected() || mSetMinute->isSelected()) {
        const std::int32_t hour = mSetHour->getHour();
        const std::int32_t minute = whole(mSetMinute->getValue());
        // Checked before anything is written, so a bad value reaches neither the RTC outputs nor
        // the system clock. The alarm values are still handled afterwards.
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
            traceText(TCSI::eTraceError,
                "CUIClock: no time of day: " + std::to_string(hour) + ":" + std::to_string(minute));
        } else {
            writeRtc(hour, minute);
            // Starting from the current local time keeps the date and the remaining fields; only
            // hour and minute are replaced.
            platform::os::LocalTime now = platform::os::getLocalTime();
            now.hour = static_cast<std::uint16_t>(hour);
            now.minute = static_cast<std::uint16_t>(minute);
            if (!platform::os::setLocalTime(now))
                traceText(TCSI::eTraceError, "CUIClock: the local time was not set");
            // Shows the new time at once, without waiting for the next tick.
            mTime->update();
        }
    }
    if (mAlarmHour->isSelected())
        sendInt(PARI::ZEL_CLOCK_ALARM_HOUR, mAlarmHour->getHour());
    if (mAlarmMinute->isSelected())
        sendInt(PARI::ZEL_CLOCK_ALARM_MINUTE, whole(mAlarmMinute->getValue()));
    // The save request goes out on each call, even when no field was selected.
    CMsgPARSaveParameterSettingsSender::send();
}

UICI::IUIAction* CUIClock::getAlarmTextAction()
{
    // Each call makes a new action, and the clock keeps no reference to it.
    return new IUIWinMsgBox::CActionChangeParam(PARI::ZEL_CLOCK_ALARM_TEXT, kAlarmTextBoxType);
}

void CUIClock::onMessage(const MSGI::CMsgTimer&)
{
    mTime->update();
    const platform::os::LocalTime now = platform::os::getLocalTime();
    // Further ticks within the same minute end here, so the alarm goes off once, not at each tick.
    if (now.minute == mLastMinute)
        return;
    // The minute is noted whether or not the alarm is active. An alarm for 06:30 that is switched
    // on during 06:30, after a tick in that minute, therefore waits for the next 06:30.
    mLastMinute = now.minute;
    if (!boolParameter(PARI::ZEL_CLOCK_ALARM_ACTIVE) || now.minute != intParameter(PARI::ZEL_CLOCK_ALARM_MINUTE)
        || now.hour != intParameter(PARI::ZEL_CLOCK_ALARM_HOUR)) {
        return;
    }
    // Without a registered window there is no sound either.
    if (IUIWinClock* window = UICI::getClockWindow()) {
        window->doAction(UICI::CUIConfirmationTokenPtr());
        playSound(kAlarmSound);
    }
}

void CUIClock::onMessage(const PARI::CMsgPARParameterChanged&)
{
    // The texts follow the display format.
    mSetHour->notifyListeners();
    // No value changes here: the notifications alone rebuild the texts, so a set hour of 15 turns
    // from "15" into "03" with "pm".
    mSetMinute->notifyListeners();
    mAlarmHour->notifyListeners();
    mAlarmMinute->notifyListeners();
}

} // namespace UICUtil
