/*
 * Plays the drive and the runner around one window trigger: window and drive-state messages go out
 * through senders, commands are armed and released on the thread that built the trigger, and the
 * outcome is read from a log. Firings and requested minimum window times land in the same log, so
 * one comparison covers both kinds and their order. Each message is settled before a test checks
 * its effect. Reading the log or the traced lines empties them, so each expectation covers only
 * what happened since the previous one.
 */
#include "io/uhd/csteppercmdtriggerumsrestricted.h"

#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cwindowmanager.h"
#include "io/testing/uhdtestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace UHD;
using namespace UHD::test;
using TLog = std::vector<std::string>;
using UMSI::CMsgUMSPositionSetMinWindowTime;
using UMSI::CMsgUMSPositionWindowReached;

// Logs the minimum window times asked for, as "<window> <µs>".
class CMinTimeLog : public CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver {
public:
    explicit CMinTimeLog(CLog& log)
        : mLog(log)
    {
    }
    void onMessage(const CMsgUMSPositionSetMinWindowTime& message) override
    {
        mLog.add(message.mWindowName + " " + std::to_string(message.mMinTimeUs));
    }

private:
    // Not owned; the fixture's log outlives this receiver, which TearDown destroys first.
    CLog& mLog;
};

// Takes the command's place as trigger callback, so a firing ends as a log entry and executes no
// motion.
class CFiredLog : public UHDI::IStepperCmdTriggerCB {
public:
    explicit CFiredLog(CLog& log)
        : mLog(log)
    {
    }
    bool isFinished() override { return finished; }
    void onTriggered() override { mLog.add("fired"); }
    // The answer the trigger gets when it asks whether the motion is over; false until a test sets
    // it.
    bool finished = false;

private:
    CLog& mLog;
};

class TriggerTest : public UhdTest {
protected:
    // The trigger starts outside its window with drive state 0, the state in which being in the
    // window fires at once. Lines traced during the setup are dropped.
    void SetUp() override
    {
        UhdTest::SetUp();
        mWindows = std::make_unique<CMsgUMSPositionWindowReached::Sender>();
        mDrive = std::make_unique<UMSI::CMsgUMSDriveState::Sender>();
        onThread([this] {
            mMinTimes = std::make_unique<CMinTimeLog>(mLog);
            mTrigger = std::make_unique<CStepperCmdTriggerUMSRestricted>("FFY_Enable", true);
        });
        driveState(0);
        clearLines();
    }
    void TearDown() override
    {
        // Trigger and receiver end on the thread that built them, and the trigger goes before the
        // command it was given.
        onThread([this] {
            mTrigger.reset();
            mMinTimes.reset();
            delete mCommand;
        });
        mWindows.reset();
        mDrive.reset();
        UhdTest::TearDown();
    }

    // The default time of -1 means unknown and leaves the trigger's window time as it was.
    void reach(const std::string& window, bool in, std::int32_t timeUs = -1)
    {
        mWindows->sendMessage(CMsgUMSPositionWindowReached::create(true, window, in, 1, timeUs));
        oxf::test::settle();
    }
    void driveState(std::int32_t state)
    {
        mDrive->send(state);
        oxf::test::settle();
    }
    // A command of the given time armed on the trigger.
    void arm(std::int32_t calculatedUs = 0, bool quiet = false)
    {
        // The command of the previous arm is deleted here, so a test ends it with release or
        // cancel before arming again.
        onThread([&] {
            delete mCommand;
            mCommand = new CTestCmd(mCommandLog, "A", mTrigger.get(), nullptr);
            mCommand->calculatedUs = calculatedUs;
            mCommand->quiet = quiet;
            // The callback is the log and not the command, so the command's own onTriggered is not
            // reached through the trigger.
            mTrigger->waitForTrigger(mCommand, &mFired);
        });
    }
    void release()
    {
        onThread([&] { mTrigger->release(mCommand); });
    }

    // The log belongs to the base class and so exists before this member binds to it.
    CFiredLog mFired { mLog };
    // The commands' own entries are not the trigger's.
    CLog mCommandLog;
    // Owned by the fixture and null until the first arm.
    CTestCmd* mCommand = nullptr;
    std::unique_ptr<CMinTimeLog> mMinTimes;
    std::unique_ptr<CStepperCmdTriggerUMSRestricted> mTrigger;
    std::unique_ptr<CMsgUMSPositionWindowReached::Sender> mWindows;
    std::unique_ptr<UMSI::CMsgUMSDriveState::Sender> mDrive;
};

TEST_F(TriggerTest, FiresAtOnceInTheWindowUnlessTheDriveMovesToAWindow)
{
    struct CCase {
        bool inWindow;
        std::int32_t driveState;
        TLog atArming;
    };
    // In the window with drive state 0 the command fires while being armed; with drive state 1, or
    // outside the window, arming logs nothing.
    for (const CCase& c : { CCase { true, 0, { "fired" } }, CCase { true, 1, {} }, CCase { false, 0, {} } }) {
        SCOPED_TRACE(std::to_string(c.inWindow) + " " + std::to_string(c.driveState));
        reach("FFY_Enable", c.inWindow);
        driveState(c.driveState);
        arm();
        EXPECT_EQ(mLog.take(), c.atArming);
        // Otherwise the next entry fires it; a leaving does not.
        reach("FFY_Enable", false);
        reach("FFY_Enable", true);
        // A command that fired on arming is not fired again by this entry, while one still waiting
        // fires now. Either way it counts as running until release.
        EXPECT_EQ(mLog.take(), c.atArming.empty() ? TLog { "fired" } : TLog {});
        EXPECT_TRUE(mTrigger->isRunning());
        release();
        EXPECT_FALSE(mTrigger->isRunning());
    }
    driveState(0);
}

// The second entry comes without a leaving in between and still fires. After release the trigger
// has no callback left, so the third entry logs nothing.
TEST_F(TriggerTest, AnEntryWhileTheCommandRunsFiresItAgain)
{
    arm();
    reach("FFY_Enable", true);
    reach("FFY_Enable", true);
    EXPECT_EQ(mLog.take(), (TLog { "fired", "fired" }));
    release();
    reach("FFY_Enable", true);
    EXPECT_TRUE(mLog.take().empty());
}

TEST_F(TriggerTest, WindowTimesAreCappedAndUnknownOnesIgnored)
{
    struct CCase {
        std::int32_t reported;
        std::int32_t stored;
    };
    // The order matters: -1 must leave the 200000 of the case before it, while 0 is a real time
    // and replaces it.
    for (const CCase c : { CCase { 150000, 150000 }, CCase { 250000, 200000 }, CCase { -1, 200000 }, CCase { 0, 0 } }) {
        SCOPED_TRACE(c.reported);
        reach("FFY_Enable", true, c.reported);
        EXPECT_EQ(mTrigger->getWindowTime(), c.stored);
    }
    // Another window's times are not this one's.
    reach("NPX_Enable", true, 5000);
    EXPECT_EQ(mTrigger->getWindowTime(), 0);
}

// A motion of 30000 µs exceeds the minimum of 10000, so arming asks for 30000 and either way of
// ending asks for 10000 again. No window entry is needed for this.
TEST_F(TriggerTest, TheMotionsTimeIsAskedForAndTheMinimumRestoredAtTheEnd)
{
    onThread([&] { mTrigger->setMinWindowTime(10000); });
    EXPECT_EQ(mLog.take(), (TLog { "FFY_Enable 10000" }));
    for (bool byRelease : { true, false }) {
        SCOPED_TRACE(byRelease ? "release" : "cancel");
        arm(30000);
        EXPECT_EQ(mLog.take(), (TLog { "FFY_Enable 30000" }));
        onThread([&] {
            if (byRelease)
                mTrigger->release(mCommand);
            else
                mTrigger->cancel();
        });
        EXPECT_EQ(mLog.take(), (TLog { "FFY_Enable 10000" }));
    }
    // A time within the minimum asks for nothing.
    arm(8000);
    release();
    EXPECT_TRUE(mLog.take().empty());
}

// The same calls log three requests in the test above; with the flag off neither the minimum nor
// the motion's time goes out.
TEST_F(TriggerTest, WithoutTheSendFlagNoMinimumIsSent)
{
    onThread([&] {
        // The window's last state goes to a newcomer while another receiver is
        // registered: the fixture's trigger leaves first.
        mTrigger.reset();
        mTrigger = std::make_unique<CStepperCmdTriggerUMSRestricted>("FFY_Enable", false);
        mTrigger->setMinWindowTime(10000);
    });
    arm(30000);
    release();
    EXPECT_TRUE(mLog.take().empty());
}

TEST_F(TriggerTest, AnotherWindowTakesOverWhenNoCommandWaitsOrAtTheNextCancel)
{
    UMSI::CWindowManager& windows = UMSI::CWindowManager::getInstance();
    arm();
    onThread([&] { mTrigger->setWindow("FFY_Calibration"); });
    // The trigger already listens to the new window while it still works with the old one;
    // otherwise it would miss the state it has to take over.
    EXPECT_EQ(windows.getReceiverCount("FFY_Calibration"), 1u);
    // While the command waits the new window's state is only noted.
    reach("FFY_Calibration", true, 7000);
    EXPECT_EQ(mTrigger->getWindowName(), "FFY_Enable");
    EXPECT_TRUE(mLog.take().empty());
    // Cancel makes the noted state current: the name, the 7000 µs and being in the window, and the
    // old window loses its receiver.
    onThread([&] { mTrigger->cancel(); });
    EXPECT_EQ(mTrigger->getWindowName(), "FFY_Calibration");
    EXPECT_EQ(mTrigger->getWindowTime(), 7000);
    EXPECT_EQ(windows.getReceiverCount("FFY_Enable"), 0u);
    EXPECT_TRUE(mTrigger->isReady());

    // With nothing waiting, the first message of the new window switches.
    onThread([&] { mTrigger->setWindow("NPX_Calibration"); });
    // A message that reports being outside the window switches as well; what counts is that it
    // comes from the new window.
    reach("NPX_Calibration", false, 3000);
    EXPECT_EQ(mTrigger->getWindowName(), "NPX_Calibration");
    EXPECT_TRUE(mTrigger->getNextWindowName().empty());
    EXPECT_EQ(mTrigger->getWindowTime(), 3000);
    EXPECT_EQ(windows.getReceiverCount("FFY_Calibration"), 0u);

    // A pending window given up for another one is left again.
    onThread([&] {
        mTrigger->setWindow("PFP_Clearance");
        mTrigger->setWindow("FFY_Enable");
    });
    EXPECT_EQ(windows.getReceiverCount("PFP_Clearance"), 0u);
    // No message of this window has come since, so it is still the next one and not the current
    // one.
    EXPECT_EQ(mTrigger->getNextWindowName(), "FFY_Enable");
}

// The output keeps every value written, so a missing, doubled or surplus write shows up as a
// different list.
TEST_F(TriggerTest, TheProbeIsSetFromFiringToRelease)
{
    CTestDigitalOutput probe;
    onThread([&] { mTrigger->setProbeOutput(&probe); });
    arm();
    reach("FFY_Enable", true);
    EXPECT_EQ(probe.values, (std::vector<std::int32_t> { 1 }));
    release();
    EXPECT_EQ(probe.values, (std::vector<std::int32_t> { 1, 0 }));
    // Fired at once on arming as well.
    arm();
    release();
    EXPECT_EQ(probe.values, (std::vector<std::int32_t> { 1, 0, 1, 0 }));
    // Released without having fired: untouched.
    reach("FFY_Enable", false);
    arm();
    release();
    // Still the four values from before: a release without a firing must not even write 0.
    EXPECT_EQ(probe.values.size(), 4u);
}

// The window is left 4000 µs after firing, with 30000 calculated. That gives one line at the
// leaving and a second at the release, both with the 4000; a quiet command gives neither.
TEST_F(TriggerTest, AMotionOutlastingItsWindowIsTracedUnlessQuiet)
{
    for (bool quiet : { false, true }) {
        SCOPED_TRACE(quiet);
        clearLines();
        arm(30000, quiet);
        reach("FFY_Enable", true);
        onThread([] { passUs(4000); });
        mFired.finished = false;
        reach("FFY_Enable", false);
        release();
        const TLog traced = quiet ? TLog {}
                                  : TLog { "2 Stepper is still moving since 4000(30000)us BUT window has been left! "
                                           "Window: FFY_Enable",
                                        "2 Stepper used 4000 us and finished out of Window: FFY_Enable" };
        EXPECT_EQ(takeLines(), traced);
    }
    // A motion that is finished when the window is left is no error.
    arm(30000);
    reach("FFY_Enable", true);
    // Set before the window is left, because the trigger asks for it at that moment.
    mFired.finished = true;
    reach("FFY_Enable", false);
    EXPECT_TRUE(takeLines().empty());
}

TEST_F(TriggerTest, AWaitWithoutACallbackReportsItsSourceAndLineAndArmsNothing)
{
    // Being in the window would fire a valid command at once, so a trigger that is not running
    // shows that the call was turned down.
    reach("FFY_Enable", true);
    CTestCmd command(mCommandLog, "B", mTrigger.get(), nullptr);
    onThread([&] { mTrigger->waitForTrigger(&command, nullptr); });
    EXPECT_EQ(takeAssertions(), (std::vector<std::string> { "uhd/csteppercmdtriggerumsrestricted:273" }));
    EXPECT_FALSE(mTrigger->isRunning());
}

} // namespace
