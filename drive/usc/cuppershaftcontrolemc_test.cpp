/*
 * Drives the embroidery control with simulated requests, condition results and move results, and
 * compares what it sends with an exactly ordered log. Each test first brings the control into a
 * state, then takes the log, which empties it, so that the next expectation covers only what came
 * afterwards. The order of the inputs matters, because a condition or move result is meant for the
 * check or move sent just before it. Where the log alone can't tell two cases apart, the name of
 * the active state is compared as well.
 */
#include "drive/testing/uscitestsupport.h"
#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/usc/cuppershaftcontrolemc.h"
#include "embroidery/ebyi/cmsgebystitchingstopped.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace USC;
using namespace USC::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UpperShaftControlEMCTest : public CUpperShaftControlTest {
protected:
    // The limit of 800 is published before a control exists, so that the first run move already
    // carries it. The recorder is created through onThread and has to be destroyed the same way.
    void SetUp() override
    {
        CUpperShaftControlTest::SetUp();
        publishInt(PARI::EBY_SPEED_LIMIT, 800);
        onThread([this] {
            mDisables = std::make_unique<CRecorder<UMSI::CMsgUMSDisableStart>>(
                mLog, [](const UMSI::CMsgUMSDisableStart& m) { return "disable " + b(m.mSet); });
        });
    }
    void TearDown() override
    {
        // The recorder goes first, while the base fixture it depends on is still up.
        onThread([this] { mDisables.reset(); });
        // The last system mode is static and outlives the fixture; without the reset, a sub mode
        // sent in one test would still hold in the next.
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        CUpperShaftControlTest::TearDown();
    }
    // The two conditions get names that differ from those of the module checks, so the log shows
    // which check is running and a test can see whether the start condition was put back.
    CUpperShaftControlEMC* createEmc()
    {
        CUpperShaftControlEMC* control = createAs<CUpperShaftControlEMC>(USCI::eControlEmbroidery);
        if (control != nullptr)
            call([control] {
                control->setStartCondition("EBY_Start");
                control->setRunCondition("EBY_Run");
            });
        return control;
    }
    static std::string answer(std::uint32_t id, std::int32_t state)
    {
        return "answer " + std::to_string(id) + " " + std::to_string(state);
    }
    // From creation through every check into run.
    std::uint32_t startRun()
    {
        // A stop request brings a fresh control out of its initial state; only then is the start
        // request accepted.
        mss(MSSI::eMSSStop);
        const std::uint32_t start = mss(MSSI::eMSSStartFC, 100);
        // Each true result releases the next check, so the results have to follow this order. The
        // last one, for EBY_Start, leads into run.
        for (const char* set : { "EBY_ModuleAttached", "EBY_ModuleReady", "EBY_ValidStitchPosition", "EBY_Start" })
            condition(set, true);
        return start;
    }
    // The tests send 5 to enter a sub mode and 0 to leave it. Settling lets the message arrive
    // before the next step of the test.
    void subMode(std::int32_t mode)
    {
        MACI::CMsgMACSystemModeChanged::Sender modes;
        modes.send(6, mode);
        oxf::test::settle();
    }

    // Held by pointer because it is built in SetUp and dropped in TearDown, both through onThread,
    // unlike the recorder below, which lives as long as the fixture.
    std::unique_ptr<CRecorder<UMSI::CMsgUMSDisableStart>> mDisables;
    CRecorder<EBYI::CMsgEBYStitchingStopped> mStopped { mLog,
        [](const EBYI::CMsgEBYStitchingStopped& m) { return "stitching stopped " + std::to_string(m.mStopReason); } };
};

TEST_F(UpperShaftControlEMCTest, TheModuleIsCheckedBeforeTheStartAndTheStartConditionIsKept)
{
    CUpperShaftControlEMC* control = createEmc();
    ASSERT_NE(control, nullptr);
    EXPECT_THAT(mLog.take(), ElementsAre("answer 0 7"));
    const std::uint32_t stop = mss(MSSI::eMSSStop);
    EXPECT_THAT(mLog.take(), ElementsAre(answer(stop, 0), "move 'USCT_BigWindow' 0 0 0 25"));

    const std::uint32_t start = startRun();
    EXPECT_THAT(without(mLog.take(), "answer 0"),
        ElementsAre(answer(start, 1), "check EBY_ModuleAttached", "check EBY_ModuleReady",
            "check EBY_ValidStitchPosition", "check EBY_Start", "assert EBY_Run", "move '' 0 1 1 800"));
    EXPECT_STREQ(control->getActiveState(), "run");
    // The module checks pass through the same field as the start condition, so the configured name
    // has to be back once they are over.
    EXPECT_EQ(control->getStartCondition(), "EBY_Start");
    // A stop request during the checks would be dropped; a speed limit
    // change re-sends the move.
    publishInt(PARI::EBY_SPEED_LIMIT, 600);
    EXPECT_THAT(mLog.take(), ElementsAre("move '' 0 1 1 600"));
}

// The limits come from the bus: a value of another kind counts as none.
TEST_F(UpperShaftControlEMCTest, WithoutAnySpeedLimitTheMaximumIsNoneAndAnErrorIsTraced)
{
    CUpperShaftControlEMC* control = createEmc();
    ASSERT_NE(control, nullptr);
    takeLines("USC");
    // The text replaces the 800 from SetUp, which leaves none of the three limits with a number.
    publish(PARI::EBY_SPEED_LIMIT, new PARI::CVariant("fast"));
    std::uint32_t maximum = 0;
    call([&] { maximum = control->getMaxSpeed(); });
    EXPECT_EQ(maximum, USCI::kNoSpeedLimit);
    const std::vector<std::string> lines = takeLines("USC");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                  "2 CUpperShaftControlEMC::getMaxSpeed()  none of EBY_SPEED_LIMIT, ZEL_SPEED_LIMIT, "
                  "ZEL_PRESSER_FOOT_SPEED_MAX has a value"),
        lines.end())
        << testing::PrintToString(lines);
    // One usable limit is enough: with 700 here and the other two still without a number, the
    // maximum is 700.
    publishInt(PARI::ZEL_PRESSER_FOOT_SPEED_MAX, 700);
    call([&] { maximum = control->getMaxSpeed(); });
    EXPECT_EQ(maximum, 700U);
}

TEST_F(UpperShaftControlEMCTest, ADisabledStartIsRefusedAfterTheModuleIsReady)
{
    CUpperShaftControlEMC* control = createEmc();
    ASSERT_NE(control, nullptr);
    mss(MSSI::eMSSStop);
    call([control] { control->disableStart(); });
    mLog.take();
    const std::uint32_t start = mss(MSSI::eMSSStartFC, 100);
    condition("EBY_ModuleAttached", true);
    // This stop request arrives during the checks and leaves no trace in the log below; the
    // sequence simply goes on with the next result.
    call([control] { control->stopNeedleUp(false); });
    condition("EBY_ModuleReady", true);
    // The start is first answered with 1 and, once the module is ready, with 0. The stitch
    // position is never checked, since the refusal comes before it.
    EXPECT_THAT(mLog.take(),
        ElementsAre(answer(start, 1), "check EBY_ModuleAttached", "check EBY_ModuleReady", answer(start, 0),
            "ignore EBY_Run", "move 'USCT_BigWindow' 0 0 0 25"));
    EXPECT_STREQ(control->getActiveState(), "stop");
    EXPECT_EQ(control->getStartCondition(), "EBY_Start");
    call([control] { control->enableStart(); });
}

TEST_F(UpperShaftControlEMCTest, ASoftStopWaitsSoftStoppedAndAHardStopRunsOnToTheEmbroideryTop)
{
    CUpperShaftControlEMC* control = createEmc();
    ASSERT_NE(control, nullptr);
    const std::uint32_t start = startRun();
    mLog.take();
    call([control] { control->stopNeedleUp(true); });
    // Withdrawn by the transition and by the entry of the soft states.
    EXPECT_THAT(mLog.take(), ElementsAre("move 'EMC_NeedleStopTop' 1 1 0 25", "ignore EBY_Run", "ignore EBY_Run"));
    // The 5 reports a soft stop, so the control waits in softstop instead of going on to stop.
    result(lastMoveId(), 0, 5);
    EXPECT_STREQ(control->getActiveState(), "softstop");
    const std::uint32_t release = mss(MSSI::eMSSStop);
    EXPECT_THAT(without(mLog.take(), "state"),
        ElementsAre(answer(release, 0), "ignore EBY_Run", "move 'USCT_BigWindow' 0 0 0 25"));
    (void)start;

    startRun();
    mLog.take();
    // Without the soft flag the same window is approached at the running speed of 800 instead of
    // 25. No result is fed in, so the control stays in posEMC.
    call([control] { control->stopNeedleUp(false); });
    EXPECT_THAT(mLog.take(), ElementsAre("move 'EMC_NeedleStopTop' 0 1 1 800"));
    EXPECT_STREQ(control->getActiveState(), "posEMC");
}

TEST_F(UpperShaftControlEMCTest, AReleaseInASubModeDisablesTheStartUntilTheResume)
{
    CUpperShaftControlEMC* control = createEmc();
    ASSERT_NE(control, nullptr);
    startRun();
    call([control] { control->stopNeedleUp(true); });
    result(lastMoveId(), 0, 5);
    subMode(5);
    mss(MSSI::eMSSStop);
    EXPECT_STREQ(control->getActiveState(), "stoppedMSSInSubmode");
    mLog.take();
    // Leaving the sub mode moves the shaft to the big window and blocks further starts until
    // resumeSoftStop is called.
    subMode(0);
    EXPECT_THAT(mLog.take(), ElementsAre("move 'USCT_BigWindow' 0 1 0 25", "disable 1"));
    // The start is consumed; the answer goes to the last request.
    const std::uint32_t start = mss(MSSI::eMSSStartFC, 100);
    EXPECT_THAT(mLog.take(), IsEmpty());
    // The resume lifts the block, reports the stop and answers the start request that was
    // swallowed above, using its id rather than that of the earlier stop.
    call([control] { control->resumeSoftStop(); });
    EXPECT_THAT(without(mLog.take(), "move"),
        ElementsAre("disable 0", "stitching stopped 3", answer(start, 0), "ignore EBY_Run"));
    EXPECT_STREQ(control->getActiveState(), "stop");
}

TEST_F(UpperShaftControlEMCTest, AKickbackChecksThePresserFootOnceMoreAfter700Ms)
{
    CUpperShaftControlEMC* control = createEmc();
    ASSERT_NE(control, nullptr);
    mss(MSSI::eMSSStop);
    mLog.take();
    // A kickback request with Value 0 has no effect.
    mss(MSSI::eMSSKickback, 0);
    EXPECT_STREQ(control->getActiveState(), "stop");
    const std::uint32_t kickback = mss(MSSI::eMSSKickback, 1);
    condition("EBY_KickbackStart", true);
    condition("PresserFootLowered", false);
    EXPECT_THAT(mLog.take(), ElementsAre("check EBY_KickbackStart", "check PresserFootLowered"));
    // 699 ms and then 1 ms pin the repeat to exactly 700 ms: nothing may be sent before, and one
    // further check must follow.
    oxf::test::advance(std::chrono::milliseconds(699));
    EXPECT_THAT(mLog.take(), IsEmpty());
    oxf::test::advance(std::chrono::milliseconds(1));
    EXPECT_THAT(mLog.take(), ElementsAre("check PresserFootLowered"));
    condition("PresserFootLowered", true);
    EXPECT_THAT(mLog.take(), ElementsAre("move 'USC_NeedleStopTop' 0 1 1 25"));
    result(lastMoveId(), 0, 0);
    // The failed end condition finishes the kickback; the answer carries the id of the kickback
    // request.
    condition("EBY_KickbackEnd", false);
    EXPECT_THAT(without(mLog.take(), "state"),
        ElementsAre("check EBY_KickbackEnd", answer(kickback, 0), "move 'USCT_BigWindow' 0 0 0 25"));
    EXPECT_EQ(control->getStartCondition(), "EBY_Start");
}

TEST_F(UpperShaftControlEMCTest, ASoftStopResultOutsideTheRunIsTracedAndAnsweredStop)
{
    CUpperShaftControlEMC* control = createEmc();
    ASSERT_NE(control, nullptr);
    const std::uint32_t stop = mss(MSSI::eMSSStop);
    mLog.take();
    takeLines("USC");
    // The control is in stop, where a soft-stop result is not expected. It answers the last stop
    // request again and repeats the move to the big window.
    result(lastMoveId(), 0, 5);
    EXPECT_THAT(without(mLog.take(), "state"), ElementsAre(answer(stop, 0), "move 'USCT_BigWindow' 0 0 0 25"));
    EXPECT_TRUE(std::ranges::any_of(takeLines("USC"),
        [](const std::string& line) { return line.find("Transition 11 Softstop at active") != std::string::npos; }));
    EXPECT_STREQ(control->getActiveState(), "stop");
}

} // namespace
