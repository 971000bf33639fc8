/*
 * Drives a clock through its edit models, its timer and parameter messages, then checks the texts
 * shown, the local time, the values written to the hour and minute outputs and the messages sent.
 * The fixture builds the surroundings first and leaves the clock and the window to each test,
 * because some tests publish parameters or withdraw the outputs before the clock exists. UI
 * objects are made, used and destroyed through onUi, while the recorders and the parameter owner
 * live on peer. setNow shifts the process's local time and oxf::test::advance lets time pass, so
 * the alarm can be reached without waiting.
 */
#include "ui/uicutil/cuiclock.h"

#include "io/iopi/idigitaloutput.h"
#include "io/iopmgr/ciopointmgr.h"
#include "machine/aodi/cmsgaodstartplayingwavefile.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "platform/os/Time.h"
#include "machine/testing/mactestsupport.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uicutil/cuiaudiooutputdevice.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    // Keeps a text of each message of the class it gets.
    template <class M> using CRecorder = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    using namespace std::chrono_literals;
    using Texts = std::vector<std::string>;

    // A real-time-clock output keeping what it was given.
    class CRtcOutput : public IOPI::IDigitalOutput {
    public:
        bool disable() override { return true; }
        bool enable() override
        {
            enabled = true;
            return true;
        }
        bool startup() override { return true; }
        std::int32_t getRangeMax() override { return 255; }
        std::int32_t getRangeMin() override { return 0; }
        bool setValue(std::int32_t value) override
        {
            // Appends every write, so comparing with a one-element vector proves both the value
            // and that it was written just once.
            values.push_back(value);
            return true;
        }
        bool enabled = false;
        std::vector<std::int32_t> values;
    };

    // Supplies a bare panel as the layout and counts how often one is built; the alarm test reads
    // that count as the number of times the window opened.
    class CTestClockWindow : public CUIClock::IUIWinClock {
    public:
        UIF::CUIFWidget* buildLayout() override
        {
            ++opened;
            return new UIF::CUIFPanel(0, 0, 100, 100);
        }
        int opened = 0;
    };

    // The alarm-text box as the message-box window would show it.
    class CBoxRecorder : public IUIWinMsgBox::IFactory {
    public:
        explicit CBoxRecorder(Texts& shown)
            : mShown(shown)
        {
        }
        std::int32_t createAndShow(std::int32_t type, const std::string&, const PARI::CParameterPtr& value,
            IUIWinMsgBox**, const std::string&) override
        {
            // Gives "5 342" for a box of type 5 on parameter 342, and "none" in place of the id
            // when no parameter is passed.
            mShown.push_back(std::to_string(type) + " " + (value.isNull() ? "none" : std::to_string(value->getId())));
            return IUIWinMsgBox::kResultCancelled;
        }

    private:
        Texts& mShown;
    };

    // The date is fixed at 14 March 2027, which the set-time test relies on when it checks that
    // day and month stay put.
    platform::os::LocalTime at(int hour, int minute, int second = 0)
    {
        platform::os::LocalTime time;
        time.year = 2027;
        time.month = 3;
        time.day = 14;
        time.hour = static_cast<std::uint16_t>(hour);
        time.minute = static_cast<std::uint16_t>(minute);
        time.second = static_cast<std::uint16_t>(second);
        time.millisecond = 250;
        return time;
    }

    class UICUtilClock : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            // Pins the zone so that local hours don't depend on the machine running the test.
            setenv("TZ", "UTC", 1);
            tzset();
            CUIKitWorkerFixture::SetUp();
            MSBI::IMsgBusMGR::registerInstance(&busManager);
            points = std::make_unique<IOPMgr::CIOPointMGR>();
            IOPI::IIOPointMGR::setInstance(points.get());
            // The outputs have to be registered under these names before makeClock; a clock made
            // while no point manager is set writes to neither.
            points->registerIOPoint("doRtcHour", &hourOut);
            points->registerIOPoint("doRtcMinute", &minuteOut);
            runOn(peer, [this] {
                sounds = std::make_unique<CRecorder<AODI::CMsgAODStartPlayingWaveFile>>(
                    [](const AODI::CMsgAODStartPlayingWaveFile& m) { return "sound " + std::to_string(m.mSoundEnum); });
                saves = std::make_unique<CRecorder<PARI::CMsgPARSaveParameterSettings>>(
                    [](const PARI::CMsgPARSaveParameterSettings&) { return std::string("save"); });
                owner = std::make_unique<PARI::test::COwner>();
                // 340 is the alarm hour and 341 the alarm minute, so what the owner logs is the
                // alarm changes the clock asks for.
                for (const std::int32_t id : { 340, 341 })
                    owner->listenToParameter(id, true);
            });
            onUi([this] { audio = std::make_unique<CUIAudioOutputDevice>(); });
            atKitEnd([this] {
                onUi([this] {
                    // Reverse order of creation: the window goes before the clock, and the clock
                    // before the audio device. The recorders are then destroyed on peer, where
                    // they were made.
                    window.reset();
                    clock.reset();
                    audio.reset();
                    drain();
                });
                runOn(peer, [this] {
                    sounds.reset();
                    saves.reset();
                    owner.reset();
                });
            });
        }
        void TearDown() override
        {
            CUIKitWorkerFixture::TearDown();
            // The point manager and the bus are withdrawn only after the base teardown, as the
            // objects made on top of them must be gone first.
            IOPI::IIOPointMGR::clearInstance(points.get());
            points.reset();
            MSBI::IMsgBusMGR::clearInstance(&busManager);
            // The offset set by setNow belongs to the whole process and would otherwise carry over
            // into the next test.
            platform::os::resetLocalTimeOffset();
        }
        void makeClock()
        {
            onUi([this] { clock = std::make_unique<CUIClock>(); });
        }
        void makeWindow()
        {
            onUi([this] { window = std::make_unique<CTestClockWindow>(); });
        }
        // T decides the type held by the variant: the hours and formats go out as integers, the
        // alarm switch as a bool.
        template <class T> void publish(std::int32_t id, T value)
        {
            runOn(peer, [&] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
                sender.send(PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(id), new PARI::CVariant(value))));
            });
        }
        void setNow(int hour, int minute, int second = 0)
        {
            // A failed ASSERT leaves only this helper, not the calling test, which goes on with
            // the old time.
            ASSERT_TRUE(platform::os::setLocalTime(at(hour, minute, second)));
        }
        std::string timeShown()
        {
            std::string text;
            onUi([&] {
                // Updates the model directly instead of waiting for a tick. The am/pm text is put
                // in quotes so that an empty one can be seen, as in "21:05 ''".
                clock->getTimeModel()->update();
                text = std::string(clock->getTimeModel()->getTimeText()) + " '" + clock->getTimeModel()->getAmPmText()
                    + "'";
            });
            return text;
        }

        UICI::test::CBusMGR busManager;
        std::unique_ptr<IOPMgr::CIOPointMGR> points;
        // The point manager holds the addresses of both outputs, so TearDown resets it before
        // these members are destroyed.
        CRtcOutput hourOut;
        CRtcOutput minuteOut;
        std::unique_ptr<CUIAudioOutputDevice> audio;
        std::unique_ptr<CUIClock> clock;
        std::unique_ptr<CTestClockWindow> window;
        std::unique_ptr<CRecorder<AODI::CMsgAODStartPlayingWaveFile>> sounds;
        std::unique_ptr<CRecorder<PARI::CMsgPARSaveParameterSettings>> saves;
        std::unique_ptr<PARI::test::COwner> owner;
    };

    TEST_F(UICUtilClock, ShowsTheTimeInTheDisplayFormat)
    {
        makeClock();
        EXPECT_TRUE(hourOut.enabled);
        EXPECT_EQ(UICI::getClockTimeModel(), clock->getTimeModel());
        struct Case {
            std::int32_t format;
            int hour;
            int minute;
            const char* shown;
        };
        // Format 1 is the 12-hour display, while 0 and 2 both give 24 hours. The hours sit at the
        // edges of the conversion: 0 shows as 12 am, 11 is still am, 12 stays 12 but turns pm, and
        // 23 becomes 11 pm.
        for (const Case c :
            { Case { 1, 0, 7, "12:07 'am'" }, Case { 1, 12, 30, "12:30 'pm'" }, Case { 1, 23, 59, "11:59 'pm'" },
                Case { 1, 11, 0, "11:00 'am'" }, Case { 0, 9, 5, "09:05 ''" }, Case { 2, 21, 5, "21:05 ''" } }) {
            SCOPED_TRACE(c.shown);
            publish(343, c.format);
            setNow(c.hour, c.minute);
            EXPECT_EQ(timeShown(), c.shown);
            onUi([&] {
                // Reloads the edit models after the format and time have changed, so the switch's
                // text can be compared with the time model's.
                clock->startSetTime();
                CUIClock::CModelAMPM* ampm = clock->getSetTimeAMPMModel();
                EXPECT_EQ(ampm->getMin(), 1.0F) << "AM";
                EXPECT_EQ(ampm->getMax(), 2.0F) << "PM";
                EXPECT_EQ(ampm->isVisible(), c.format == 1);
                EXPECT_EQ(ampm->isEnabled(), c.format == 1);
                EXPECT_STREQ(ampm->getTextProvider()->getText(), clock->getTimeModel()->getAmPmText());
            });
        }
    }

    TEST_F(UICUtilClock, SwitchingAmToPmMovesTheHourOnlyInTheTwelveHourDisplay)
    {
        makeClock();
        setNow(9, 15);
        for (const std::int32_t format : { 1, 0 }) {
            SCOPED_TRACE(format);
            publish(343, format);
            onUi([&] {
                clock->startSetTime();
                CUIClock::CModelHour* hour = clock->getSetTimeHourModel();
                // In format 1 the hour goes from 9 to 9 + 12 = 21, which still reads "09". In
                // format 0 the switch has no effect: the hour stays 9 and the switch reports 0,
                // outside its range of 1 to 2.
                clock->getSetTimeAMPMModel()->setValue(2.0F);
                EXPECT_EQ(hour->getValue(), format == 1 ? 21.0F : 9.0F);
                EXPECT_STREQ(hour->getHourText(), "09");
                EXPECT_EQ(clock->getSetTimeAMPMModel()->getValue(), format == 1 ? 2.0F : 0.0F);
            });
        }
    }

    TEST_F(UICUtilClock, SettingTheTimeWritesTheRealTimeClockAndMovesTheLocalTimeOnly)
    {
        makeClock();
        // The 42 seconds are there to show that setting hour and minute leaves the seconds running
        // on.
        setNow(8, 10, 42);
        onUi([this] {
            clock->getStartSetTimeAction()->execute(nullptr);
            // The fraction is cut off, not rounded: 21.6 becomes 21.
            clock->getSetTimeHourModel()->setValue(21.6F);
            clock->getSetTimeMinuteModel()->setValue(47.0F);
            clock->getSetTimeAction()->execute(nullptr);
        });
        // The outputs take packed decimal, four bits to a digit, so hour 21 goes out as 0x21 (33)
        // and minute 47 as 0x47 (71).
        EXPECT_EQ(hourOut.values, std::vector<std::int32_t> { 0x21 });
        EXPECT_EQ(minuteOut.values, std::vector<std::int32_t> { 0x47 });
        const platform::os::LocalTime now = platform::os::getLocalTime();
        EXPECT_EQ(now.hour, 21);
        EXPECT_EQ(now.minute, 47);
        EXPECT_EQ(now.second, 42);
        EXPECT_EQ(now.day, 14);
        EXPECT_EQ(now.month, 3);
        EXPECT_EQ(timeShown(), "21:47 ''");
        EXPECT_EQ(saves->take(), Texts { "save" });
        // The alarm models were loaded but not edited, so no alarm parameter may be sent.
        EXPECT_EQ(owner->take(), std::vector<PARI::test::CSeen> {});
    }

    TEST_F(UICUtilClock, ConfirmingUntouchedHoursChangesNoTimeButSavesAndSendsChangedAlarms)
    {
        makeClock();
        publish(340, 7);
        publish(341, 30);
        setNow(8, 10);
        // Comparing the offset in microseconds catches a needless setting of the time that hour
        // and minute alone would hide.
        const std::int64_t offset = platform::os::localTimeOffsetUs();
        onUi([this] {
            clock->startSetTime();
            EXPECT_EQ(clock->getAlarmHourModel()->getValue(), 7.0F);
            clock->setTime();
        });
        EXPECT_EQ(platform::os::localTimeOffsetUs(), offset);
        EXPECT_TRUE(hourOut.values.empty());
        EXPECT_EQ(saves->take(), Texts { "save" });
        EXPECT_EQ(owner->take(), std::vector<PARI::test::CSeen> {});

        onUi([this] {
            clock->startSetTime();
            clock->getAlarmHourModel()->setValue(6.0F);
            clock->getAlarmMinuteModel()->setValue(45.0F);
            clock->setTime();
        });
        const auto text = [this](std::int32_t id, std::int32_t value) {
            return PARI::test::valueText(intParameter(PARI::PARAM_ID(id), value).get());
        };
        // Only edited values are sent, the hour ahead of the minute; the comparison checks that
        // order too.
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { 340, text(340, 6) }, { 341, text(341, 45) } }));
        EXPECT_EQ(saves->take(), Texts { "save" });
    }

    TEST_F(UICUtilClock, TheAlarmOpensTheWindowAndSoundsOnceInItsMinute)
    {
        // Published before the clock exists, so the alarm can go off only if the clock also picks
        // up values set earlier.
        publish(340, 7);
        publish(341, 30);
        publish(344, true);
        makeClock();
        makeWindow();
        EXPECT_EQ(UICI::getClockWindow(), window.get());
        // With a tick every 10 seconds, the first falls at 7:29:55, just short of the alarm, and
        // the second at 7:30:05, inside its minute.
        setNow(7, 29, 45);
        oxf::test::advance(10s);
        EXPECT_EQ(window->opened, 0);
        EXPECT_EQ(sounds->take(), Texts {});
        oxf::test::advance(10s);
        EXPECT_EQ(window->opened, 1);
        EXPECT_TRUE(window->isShown());
        // Opening loaded the time being set.
        EXPECT_EQ(clock->getSetTimeMinuteModel()->getValue(), 30.0F);
        EXPECT_EQ(sounds->take(), Texts { "sound 9" });
        // Runs from 7:30:05 to 7:31:45. Five of these ticks still fall in the alarm minute and
        // must not set it off again.
        for (int tick = 0; tick < 10; ++tick)
            oxf::test::advance(10s);
        EXPECT_EQ(window->opened, 1);
        EXPECT_EQ(sounds->take(), Texts {});

        // Without a window the alarm is neither shown nor sounded.
        onUi([this] { window.reset(); });
        EXPECT_EQ(UICI::getClockWindow(), nullptr);
        setNow(7, 29, 45);
        oxf::test::advance(10s);
        oxf::test::advance(10s);
        EXPECT_EQ(sounds->take(), Texts {});
    }

    TEST_F(UICUtilClock, WithoutItsOutputsTheClockStillSetsTheTime)
    {
        // Must come before makeClock, so that the clock finds no outputs.
        IOPI::IIOPointMGR::clearInstance(points.get());
        makeClock();
        setNow(10, 0);
        onUi([this] {
            clock->startSetTime();
            clock->getSetTimeMinuteModel()->setValue(5.0F);
            clock->setTime();
        });
        EXPECT_EQ(platform::os::getLocalTime().minute, 5);
        EXPECT_TRUE(minuteOut.values.empty());
        // Put back because TearDown clears this same instance.
        IOPI::IIOPointMGR::setInstance(points.get());
    }

    TEST_F(UICUtilClock, TheAlarmTextIsEditedInABoxOfItsKind)
    {
        makeClock();
        Texts shown;
        onUi([&] {
            IUIWinMsgBox::installFactory(new CBoxRecorder(shown));
            UICI::IUIAction* action = clock->getAlarmTextAction();
            // The action is new, so the test holds a reference across execute and gives it up
            // afterwards.
            action->addRef();
            action->execute(nullptr);
            action->release();
            // The factory refers to the local shown, so it has to be uninstalled before that goes
            // out of scope.
            IUIWinMsgBox::uninstallFactory();
        });
        EXPECT_EQ(shown, Texts { "5 342" });
    }

} // namespace
} // namespace UICUtil
