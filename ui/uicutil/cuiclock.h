#pragma once

#include "messaging/msgi/cmsgtimer.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "ui/uicutil/cuimodelaction.h"
#include "ui/uici/uiciclock.h"
#include "ui/uicutil/iuiwinpopup.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifpresentationmodel.h"

#include <cstdint>

namespace IOPI {
class IDigitalInput;
class IDigitalOutput;
} // namespace IOPI

namespace UIF {
class CUIFSimpleTextPresentationModel;
class CUIFSimpleTextProvider;
} // namespace UIF

// The clock's window and time model are registered with the UI layer, which
// knows them by these names.
namespace CUIClock {

// The time of day as the screen shows it, with its am/pm text.
class CUIModelTime : public UIF::CUIFPresentationModel,
                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    // Listens to the display format and the alarm switch on this thread.
    CUIModelTime();
    ~CUIModelTime() override;

    UIF::IUIFTextProvider* getTextProvider() override;
    bool isActive() override;
    // The alarm is switched on.
    bool isSelected() override;
    bool isEnabled() override { return true; }
    bool isVisible() override { return true; }
    // The widget shows the am/pm text in every state.
    void beforeDraw(UIF::CUIFWidget* widget) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    // From the process's local time.
    void update();
    const char* getTimeText() const { return mTimeText; }
    const char* getAmPmText() const { return mAmPm; }
    UIF::CUIFSimpleTextPresentationModel* getAmPmModel() const { return mAmPmModel; }

private:
    char mTimeText[16] = {};
    char mAmPm[4] = {};
    UIF::CUIFSimpleTextProvider* mTimeProvider = nullptr;
    UIF::CUIFSimpleTextProvider* mAmPmProvider = nullptr;
    UIF::CUIFSimpleTextPresentationModel* mAmPmModel = nullptr;
};

// The alarm-clock window; the main application lays it out. It stays open
// under the upper-shaft security and is the UI's clock window while it
// lives.
class IUIWinClock : public UICUtil::IUIWinPopup {
public:
    IUIWinClock();
    ~IUIWinClock() override;
    // Loads the clock's edit models first.
    void show(PegThing* parent) override;
};

} // namespace CUIClock

namespace UICUtil {

// The UI's clock: the time of day in 24- or 12-hour form, setting the time
// and the alarm, and the alarm itself. The time is the process's local time;
// setting it also writes hour and minute to the machine's real-time clock.
// One instance, made by the UI start-up; UI thread.
class CUIClock : public MSGI::CMsgTimer::CMsgTimerReceiver,
                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                 public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                 public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender {
public:
    using IUIWinClock = ::CUIClock::IUIWinClock;
    using CUIModelTime = ::CUIClock::CUIModelTime;

    static constexpr std::uint32_t kTickMs = 10000;
    static constexpr std::int32_t kAlarmSound = 9;
    static constexpr std::int32_t kAlarmTextBoxType = 5;

    class CModelHour;

    // The am/pm switch of an hour model.
    class CModelAMPM : public UIF::CUIFValueModel {
    public:
        explicit CModelAMPM(CModelHour* hour)
            : mHour(hour)
        {
        }
        float getValue() override;
        void setValue(float value) override;
        // AM and PM; the 24-hour display's 0 lies outside, so neither half
        // is chosen there.
        float getMin() override { return 1.0F; }
        float getMax() override { return 2.0F; }
        UIF::IUIFTextProvider* getTextProvider() override;
        bool isEnabled() override;
        bool isVisible() override;
        bool isActive() override { return false; }
        bool isSelected() override { return false; }

    private:
        CModelHour* mHour;
    };

    // An hour being set, with its text in the display format.
    class CModelHour : public UIF::CUIFDefaultValueModel {
    public:
        enum EIndicator : std::int32_t { e24Hours = 0, eAm = 1, ePm = 2 };

        CModelHour();
        ~CModelHour() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        // Recomputes the texts, then tells its listeners, the am/pm text
        // model and the am/pm switch.
        void notifyListeners() override;
        // Whole hours only.
        void setValue(float value) override;

        std::int32_t getHour() { return static_cast<std::int32_t>(getValue()); }
        std::int32_t getIndicator() const { return mIndicator; }
        void setIndicator(std::int32_t indicator) { mIndicator = indicator; }
        const char* getHourText() const { return mHourText; }
        const char* getAmPmText() const { return mAmPm; }
        UIF::IUIFTextProvider* getAmPmProvider();
        UIF::CUIFSimpleTextPresentationModel* getAmPmModel() const { return mAmPmModel; }
        CModelAMPM* getAMPMModel() const { return mAMPM; }

    private:
        char mHourText[12] = {};
        char mAmPm[4] = {};
        std::int32_t mIndicator = e24Hours;
        UIF::CUIFSimpleTextProvider* mHourProvider = nullptr;
        UIF::CUIFSimpleTextProvider* mAmPmProvider = nullptr;
        UIF::CUIFSimpleTextPresentationModel* mAmPmModel = nullptr;
        CModelAMPM* mAMPM = nullptr;
    };

    class CModelMinute : public UIF::CUIFDefaultValueModel {
    public:
        CModelMinute();
        ~CModelMinute() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        void notifyListeners() override;
        // Whole minutes only.
        void setValue(float value) override;
        const char* getMinuteText() const { return mText; }

    private:
        char mText[12] = {};
        UIF::CUIFSimpleTextProvider* mProvider = nullptr;
    };

    // On the UI thread; a second clock is a program error.
    CUIClock();
    ~CUIClock() override;
    CUIClock(const CUIClock&) = delete;
    CUIClock& operator=(const CUIClock&) = delete;

    static CUIClock* getInstance();

    // The hour text and indicator of hour h in the current display format.
    static void formatHour(std::int32_t h, char (&hourText)[12], char (&amPm)[4], std::int32_t& indicator);
    static bool isTwelveHourDisplay();
    static std::int32_t getHour();
    static std::int32_t getMinute();

    // Loads the edit models: the set-time pair from the local time, the
    // alarm pair from the alarm parameters.
    void startSetTime();
    // Applies what was changed and saves the settings.
    void setTime();

    using CActionStartSetTime = CUIModelAction<CUIClock, &CUIClock::startSetTime>;
    using CActionSetTime = CUIModelAction<CUIClock, &CUIClock::setTime>;
    // A new action that edits the alarm text in a message box.
    UICI::IUIAction* getAlarmTextAction();

    void onMessage(const MSGI::CMsgTimer& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    CUIModelTime* getTimeModel() const { return mTime; }
    CModelHour* getSetTimeHourModel() const { return mSetHour; }
    CModelMinute* getSetTimeMinuteModel() const { return mSetMinute; }
    CModelHour* getAlarmHourModel() const { return mAlarmHour; }
    CModelMinute* getAlarmMinuteModel() const { return mAlarmMinute; }
    CModelAMPM* getSetTimeAMPMModel() const { return mSetHour->getAMPMModel(); }
    CModelAMPM* getAlarmAMPMModel() const { return mAlarmHour->getAMPMModel(); }
    CActionStartSetTime* getStartSetTimeAction() const { return mStartSetTime; }
    CActionSetTime* getSetTimeAction() const { return mSetTime; }

private:
    void writeRtc(std::int32_t hour, std::int32_t minute);

    IOPI::IDigitalInput* mRtcHourIn = nullptr;
    IOPI::IDigitalInput* mRtcMinuteIn = nullptr;
    IOPI::IDigitalOutput* mRtcHourOut = nullptr;
    IOPI::IDigitalOutput* mRtcMinuteOut = nullptr;
    CUIModelTime* mTime = nullptr;
    CModelHour* mSetHour = nullptr;
    CModelMinute* mSetMinute = nullptr;
    CModelHour* mAlarmHour = nullptr;
    CModelMinute* mAlarmMinute = nullptr;
    CActionStartSetTime* mStartSetTime = nullptr;
    CActionSetTime* mSetTime = nullptr;
    std::int32_t mLastMinute = 0;
};

} // namespace UICUtil
