/*
 * Runs the minimum-time manager against encoder windows with a simulated shaft and clock, and
 * checks what the gate hears and when. The fixture builds both managers on the drive thread, loads
 * two windows from an XML record and empties the log. Each test then sets speeds or times, moves
 * the shaft or asks for a start, advances the clock and compares the logged lines.
 */
#include "drive/ums/cmintimemanager.h"

#include "drive/testing/umstestsupport.h"
#include "drive/ums/cmanager2encoder.h"
#include "drive/ums/cwindowcb.h"
#include "drive/ums/cwindowencodermanager.h"
#include "trace/tcsi/ctracearea.h"
#include "drive/ums/umstrace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace UMS;
using Strings = std::vector<std::string>;

// Two windows of a 360-step encoder: 60 steps (200 ms at 50 rpm) and 100.
const std::string kRecord = "<UMS_WindowEncoderManager ID=\"1 \"  VERSION=\"0 \">\r\n"
                            "<EncoderSize>360 </EncoderSize>\r\n<Windows SIZE=\"2 \">\r\n"
                            "<Key>\"EMM_TriggeredMoveControl\"</Key>\r\n<Value TYPE=\"UMS_Window2Encoder\">\r\n"
                            "<Start>0 </Start>\r\n<Stop>59 </Stop>\r\n</Value>\r\n"
                            "<Key>\"FFX_WorkMotion\"</Key>\r\n<Value TYPE=\"UMS_Window2Encoder\">\r\n"
                            "<Start>100 </Start>\r\n<Stop>199 </Stop>\r\n</Value>\r\n"
                            "</Windows>\r\n</UMS_WindowEncoderManager>\r\n";

// The position controller's side of the gate: "<ms> max <rpm> <brake>",
// "<ms> accept", "<ms> refuse".
class CGate : public CMinTimeManager::IStartGateCB {
public:
    explicit CGate(UMS::test::CLog& log)
        : mLog(log)
    {
    }
    void setMaxSpeed(std::int32_t rpm, bool useBrake) override
    {
        mLog.add(at() + "max " + std::to_string(rpm) + (useBrake ? " 1" : " 0"));
    }
    void onStartAccepted() override { mLog.add(at() + "accept"); }
    void onStartRefused() override { mLog.add(at() + "refuse"); }
    std::int64_t mStart = 0;

private:
    // Milliseconds since startClock, so that an entry shows its own delay: "400 accept" came 400
    // ms after the clock was started.
    std::string at() const { return std::to_string(oxf::test::now().count() - mStart) + " "; }
    UMS::test::CLog& mLog;
};

class CSilent : public CWindowCB {
public:
    void onWindow(const std::string&, bool, std::int32_t, std::int32_t, UMSI::CWindow2ReceiverList*) override {}
};

class MinTimeTest : public UMS::test::CDriveTest {
protected:
    void SetUp() override
    {
        CDriveTest::SetUp();
        addPoint("IO_MachinePosition", &mPosition);
        addPoint("diUmsAbDirection", &mDirection);
        addPoint("diSpeed2", &mSpeed);
        mDirection.value = 1;
        // Step 300 lies in neither window (0 to 59, 100 to 199), so the shaft starts outside both.
        mPosition.step = 300;
        onThread([this] {
            // Comes before the windows, which get a pointer to it. Its chart is started here
            // because the constructor doesn't do that.
            mMinTime = std::make_unique<CMinTimeManager>(thread());
            mMinTime->setStartGateCB(&mGate);
            mMinTime->startBehavior();
            mWindows = std::make_unique<CWindowEncoderManager>(this, thread());
            mWindows->setMinTimeCB(mMinTime.get());
            UMS::test::fromXml(kRecord, *mWindows);
            mWindows->initialize(SYMI::CConfirmationTokenPtr());
            for (const char* name : { "EMM_TriggeredMoveControl", "FFX_WorkMotion" })
                mWindows->findWindow(name)->addWindowCB(&mSilent, false);
        });
        // Drops whatever the set-up told the gate, so that a test sees its own entries alone.
        mLog.take();
    }
    void TearDown() override
    {
        // The temporary stops leave their windows first.
        onThread([this] {
            // Each stop uses its window once more in its destructor, so the windows must still
            // exist.
            mMinTime.reset();
            mWindows.reset();
        });
        CDriveTest::TearDown();
    }
    CManager2Encoder& window(const char* name) { return *mWindows->findWindow(name); }
    void startClock() { mGate.mStart = oxf::test::now().count(); }

    UMS::test::CPositionPoint mPosition;
    UMS::test::CInputPoint mDirection;
    UMS::test::CInputPoint mSpeed;
    CGate mGate { mLog };
    CSilent mSilent;
    std::unique_ptr<CMinTimeManager> mMinTime;
    std::unique_ptr<CWindowEncoderManager> mWindows;
};

TEST_F(MinTimeTest, ASlowWindowStopsTheMotorAtEachEntryForItsMinimumTime)
{
    getTempStopArea().setLevel(TCSI::eTraceInfo);
    onThread([this] { window("EMM_TriggeredMoveControl").setMaxSpeed(50, true); });
    // 60 of 360 steps are a sixth of a turn. A turn at 50 rpm takes 1200 ms, which makes 200 ms
    // for the window.
    EXPECT_EQ(window("EMM_TriggeredMoveControl").getMinWindowTime(), 200000u);
    // 50 rpm is below the default MinSpeed of 70, so the notice created a stop.
    EXPECT_EQ(mMinTime->getTempStopCount(), 1u);
    onThread([this] { window("FFX_WorkMotion").setMaxSpeed(120, false); });
    // Below MinSpeed counts as MinSpeed, and 70 is below 120.
    EXPECT_EQ(mLog.take().back(), "0 max 70 1");

    startClock();
    // Step 0 enters the window from 0 to 59: the limit drops to 0 at once and returns to 70 after
    // the 200 ms.
    mPosition.pass(0, true);
    oxf::test::advance(std::chrono::milliseconds(300));
    EXPECT_EQ(mLog.take(), (Strings { "0 max 0 1", "200 max 70 1" }));

    // Faster than MinSpeed: no stop any more.
    onThread([this] { window("EMM_TriggeredMoveControl").setMaxSpeed(80, true); });
    // 80 isn't below 70, so the notice destroyed the stop, and it is the lower of 80 and 120.
    EXPECT_EQ(mMinTime->getTempStopCount(), 0u);
    EXPECT_EQ(mMinTime->getMaxSpeed(), 80);
    // The stop starts outside its window, so its first step resets it.
    const std::string name = "EMM_TriggeredMoveControl";
    // The first two lines come from the constructor, Set from the entry, the second Reset from the
    // timer 200 ms later, and Unregister from the change to 80 rpm.
    EXPECT_EQ(takeLines("UMS_CTempStopControl"),
        (Strings { "4 Reset TempStop Window: " + name, "4 Register TempStop Window: " + name,
            "4 Set TempStop Window: " + name, "4 Reset TempStop Window: " + name,
            "4 Unregister TempStop Window: " + name }));
    getTempStopArea().resetLevel();
}

TEST_F(MinTimeTest, TheStartWaitsForTheMinimumTimeOfTheWindowsTheShaftIsIn)
{
    // Step 150 lies in 100 to 199, so FFX_WorkMotion's time is the one that counts.
    mPosition.step = 150;
    mPosition.sync();
    oxf::test::settle();
    // The framework's tick is 10 ms: shorter waits end at the next tick.
    const struct {
        std::uint32_t us;
        std::int32_t waitMs;
        const char* answer;
    } cases[] = { { 0, 0, "10 accept" }, { 1500, 2, "10 accept" }, { 6000000, 6000, "5000 refuse" } };
    // A time of 0 ends at the first tick, 1500 us is rounded up to 2 ms, and 6000 ms runs into the
    // default TimeoutMs of 5000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.us);
        onThread([&] { window("FFX_WorkMotion").setMinWindowTime(c.us, true, true); });
        mLog.take();
        startClock();
        onThread([this] { mMinTime->wantStart(); });
        // Holds before the clock is advanced, as the wait is worked out when the start is taken.
        EXPECT_EQ(mMinTime->getWaitMs(), c.waitMs);
        // Runs past TimeoutMs in every case, so a second, unwanted answer would show up as well.
        oxf::test::advance(std::chrono::milliseconds(6000));
        Strings answers;
        // The log holds speed limits too; the answers are picked out so that these don't matter.
        for (const std::string& entry : mLog.take())
            if (entry.find("accept") != std::string::npos || entry.find("refuse") != std::string::npos)
                answers.push_back(entry);
        EXPECT_EQ(answers, (Strings { c.answer }));
    }
}

TEST_F(MinTimeTest, ANewWindowExtendsTheWaitFromThatMoment)
{
    // Step 10 lies in 0 to 59, so the start first waits for the 250 ms set below.
    mPosition.step = 10;
    mPosition.sync();
    oxf::test::settle();
    onThread([this] { window("EMM_TriggeredMoveControl").setMinWindowTime(250000, true, true); });
    mLog.take();
    startClock();
    onThread([this] { mMinTime->wantStart(); });
    oxf::test::advance(std::chrono::milliseconds(100));
    // The shaft is in the other window now, which wants 300 ms.
    mPosition.pass(100, true);
    oxf::test::settle();
    // After 100 ms, 150 of the 250 are left. The 300 asked for now are longer and run from here.
    onThread([this] { window("FFX_WorkMotion").setMinWindowTime(300000, true, true); });
    oxf::test::advance(std::chrono::milliseconds(500));
    Strings answers;
    for (const std::string& entry : mLog.take())
        if (entry.find("accept") != std::string::npos || entry.find("refuse") != std::string::npos)
            answers.push_back(entry);
    // 250 would mean that the new window was ignored, 550 that both times were added up.
    EXPECT_EQ(answers, (Strings { "400 accept" }));
}

TEST_F(MinTimeTest, AWindowAfterTheWaitHasRunOutWaitsOnlyItsOwnTime)
{
    mPosition.step = 10;
    mPosition.sync();
    oxf::test::settle();
    // This wait would end at 50, so the notice at 40 still finds the start waiting.
    onThread([this] { window("EMM_TriggeredMoveControl").setMinWindowTime(50000, true, true); });
    mLog.take();
    startClock();
    onThread([this] { mMinTime->wantStart(); });
    oxf::test::advance(std::chrono::milliseconds(40));
    // 100 ms from 40 on, then at 120 (more than the wait has passed) 10 ms.
    mPosition.pass(100, true);
    oxf::test::settle();
    onThread([this] { window("FFX_WorkMotion").setMinWindowTime(100000, true, true); });
    oxf::test::advance(std::chrono::milliseconds(80));
    // mWaitMs is 100 and 120 ms are counted, so the rest of -20 becomes 0 and the 10 ms win: 120 +
    // 10 = 130. Unsigned arithmetic would make the rest huge and end in a refusal at 5000.
    onThread([this] { window("FFX_WorkMotion").setMinWindowTime(10000, true, true); });
    oxf::test::advance(std::chrono::milliseconds(6000));
    Strings answers;
    for (const std::string& entry : mLog.take())
        if (entry.find("accept") != std::string::npos || entry.find("refuse") != std::string::npos)
            answers.push_back(entry);
    EXPECT_EQ(answers, (Strings { "130 accept" }));
}

TEST_F(MinTimeTest, ACancelledStartIsAnsweredByNobodyAndAMissingRecordKeepsTheDefaults)
{
    // The line expected below is traced only while this level is enabled.
    getMinTimeManagerArea().setLevel(TCSI::eTraceInfo);
    onThread([this] {
        // Posted in this order, so the start is begun and then given up.
        mMinTime->wantStart();
        mMinTime->cancelStart();
        EXPECT_TRUE(mMinTime->readConfiguration());
    });
    // Past the 5000 ms timeout, so a refusal of the cancelled start would be in the log by now.
    oxf::test::advance(std::chrono::milliseconds(6000));
    EXPECT_TRUE(mLog.take().empty());
    EXPECT_EQ(takeLines("UMS_CMinTimeManager"), (Strings { "4 No Configuration Loaded" }));
    EXPECT_EQ(mMinTime->mMinSpeed, 70u);
    EXPECT_EQ(mMinTime->mTimeoutMs, 5000u);
}

} // namespace
