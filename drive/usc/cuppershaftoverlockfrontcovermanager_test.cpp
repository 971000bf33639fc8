/*
 * Drives the overlock front cover control through its messages and checks three outlets: the
 * fixture log, the simulated pump output and the cover state name. SetUp installs the point
 * manager with the pump before a test creates the control. The tests then publish parameters, send
 * start and stop requests, and feed back results or a failed condition. Each clears the log with
 * take() before the step it examines, so the comparison covers that step alone.
 */
#include "drive/testing/umstestsupport.h"
#include "drive/testing/uscitestsupport.h"
#include "drive/usc/cuppershaftoverlockfrontcovermanager.h"
#include "drive/usc/usctrace.h"
#include "trace/tcsi/ctracearea.h"
#include "io/iopmgr/ciopointmgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace USC;
using namespace USC::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class OverlockFrontCoverTest : public CUpperShaftControlTest {
protected:
    void SetUp() override
    {
        CUpperShaftControlTest::SetUp();
        IOPI::IIOPointMGR::setInstance(&mPoints);
        mPoints.registerIOPoint(CUpperShaftOverlockFrontCoverManager::kPumpOutput, &mPump);
        // Published before a test body creates the control.
        publishInt(PARI::ZEL_MODEL, 18);
    }
    void TearDown() override
    {
        // The base is torn down while the point manager is still installed; only then is the
        // manager withdrawn.
        CUpperShaftControlTest::TearDown();
        IOPI::IIOPointMGR::clearInstance(&mPoints);
    }
    CUpperShaftOverlockFrontCoverManager* createOverlock()
    {
        return createAs<CUpperShaftOverlockFrontCoverManager>(USCI::eControlSewing);
    }
    static std::string answer(std::uint32_t id, std::int32_t state)
    {
        return "answer " + std::to_string(id) + " " + std::to_string(state);
    }

    // Declaration order matters: the pump holds this log and the point manager is given the pump's
    // address, so destruction in reverse order ends the users first.
    CLog mPumpLog;
    UMS::test::COutputPoint mPump { mPumpLog, "pump", 1 };
    IOPMgr::CIOPointMGR mPoints;
};

TEST_F(OverlockFrontCoverTest, WithTheCoverOpenAStartTurnsTheShaftSlowlyIntoNeedleUp)
{
    CUpperShaftOverlockFrontCoverManager* control = createOverlock();
    ASSERT_NE(control, nullptr);
    // The pump starts switched off.
    EXPECT_EQ(mPump.value(), 1);
    mss(MSSI::eMSSStop);
    // The id of this second stop is kept because opening the cover is what answers it, with state
    // 0.
    const std::uint32_t cover = mss(MSSI::eMSSStop);
    mLog.take();
    publishBool(PARI::ZEL_OVERLOCK_FRONTCOVER_OPEN, true);
    EXPECT_STREQ(control->getCoverState(), "Idle");
    EXPECT_EQ(control->getStartCondition(), "SlowMotionMovement");
    EXPECT_EQ(control->getRunCondition(), "SlowMotionMovement");
    EXPECT_THAT(mLog.take(), ElementsAre(answer(cover, 0)));

    // The request asks for 100, yet the move carries 70, which is kSlowSpeed: the open cover
    // overrides the requested speed.
    const std::uint32_t start = mss(MSSI::eMSSStartFC, 100);
    EXPECT_THAT(
        mLog.take(), ElementsAre(answer(start, 1), "ignore SlowMotionMovement", "move 'USC_NeedleStopTop' 0 1 1 70"));
    EXPECT_STREQ(control->getCoverState(), "SlowSpeedIsActive");
    // Its end is a later motion's.
    result(lastMoveId() + 0, 0);
    EXPECT_STREQ(control->getCoverState(), "Idle");
    EXPECT_THAT(without(mLog.take(), "state"), ElementsAre(answer(start, 0)));

    // Closing the cover hands both condition sets back to sewing, not just the state.
    publishBool(PARI::ZEL_OVERLOCK_FRONTCOVER_OPEN, false);
    EXPECT_STREQ(control->getCoverState(), "stopZero");
    EXPECT_EQ(control->getStartCondition(), "SWC_SewingMode");
    EXPECT_EQ(control->getRunCondition(), "SWC_SewingMode");
}

// The pump output is a disable line: 0 lets the pump run and 1 stops it.
TEST_F(OverlockFrontCoverTest, TheThreadingPumpRunsAtMostAMinute)
{
    CUpperShaftOverlockFrontCoverManager* control = createOverlock();
    ASSERT_NE(control, nullptr);
    mss(MSSI::eMSSStop);
    publishBool(PARI::ZEL_OVERLOCK_FRONTCOVER_OPEN, true);
    publishBool(PARI::ZEL_OVERLOCK_AIR_THREADER_ACTIVE, true);
    EXPECT_STREQ(control->getCoverState(), "AirThreaderIsActive");
    mLog.take();
    // The area normally passes warnings and above, so info is switched on for this test; the lines
    // so far are discarded.
    USC::getTraceArea().setLevel(TCSI::eTraceInfo);
    takeLines("USC");
    mss(MSSI::eMSSStartFC, 100);
    EXPECT_EQ(mPump.value(), 0);
    // Switched off while the pump runs: dropped.
    publishBool(PARI::ZEL_OVERLOCK_AIR_THREADER_ACTIVE, false);
    EXPECT_STREQ(control->getCoverState(), "AirThreaderIsRunning");
    // 59999 ms leaves the pump running and 1 ms more reaches kThreadingTimeoutMs, 60000, which
    // pins the limit to the millisecond.
    oxf::test::advance(std::chrono::milliseconds(59999));
    EXPECT_EQ(mPump.value(), 0);
    oxf::test::advance(std::chrono::milliseconds(1));
    EXPECT_EQ(mPump.value(), 1);
    // Still active rather than Idle, which shows that the earlier switch-off was not remembered
    // either.
    EXPECT_STREQ(control->getCoverState(), "AirThreaderIsActive");
    EXPECT_TRUE(std::ranges::any_of(
        takeLines("USC"), [](const std::string& line) { return line.find("Threading Timeout") != std::string::npos; }));
    // The area is shared by the whole process, so the level is put back for later tests.
    USC::getTraceArea().setLevel(TCSI::eTraceWarning);
    // The shaft never moved.
    EXPECT_THAT(without(without(mLog.take(), "answer"), "ignore"), IsEmpty());
}

TEST_F(OverlockFrontCoverTest, OpeningTheCoverCountsOnlyInStopAndAFailedConditionReturnsThere)
{
    CUpperShaftOverlockFrontCoverManager* control = createOverlock();
    ASSERT_NE(control, nullptr);
    startRunning(control);
    // The cover opens while the shaft runs: the state stays "speed", and even after the stop it is
    // "stopNoZero" although the parameter is still true.
    publishBool(PARI::ZEL_OVERLOCK_FRONTCOVER_OPEN, true);
    EXPECT_STREQ(control->getCoverState(), "speed");
    mss(MSSI::eMSSStop);
    result(lastMoveId(), 0);
    EXPECT_STREQ(control->getCoverState(), "stopNoZero");

    // A fresh change from closed to open, now in stop, is needed to enter Idle.
    publishBool(PARI::ZEL_OVERLOCK_FRONTCOVER_OPEN, false);
    publishBool(PARI::ZEL_OVERLOCK_FRONTCOVER_OPEN, true);
    EXPECT_STREQ(control->getCoverState(), "Idle");
    mLog.take();
    // The failed condition leaves the cover state: the shaft gets a move, the pending request is
    // answered with 0 and the sewing conditions apply again.
    condition("SlowMotionMovement", false);
    EXPECT_THAT(mLog.take(),
        ElementsAre("move 'USCT_BigWindow' 0 0 0 25", "answer " + std::to_string(control->getRequestId()) + " 0"));
    EXPECT_EQ(control->getStartCondition(), "SWC_SewingMode");
}

TEST_F(OverlockFrontCoverTest, TheTopCoverLimitCountsOnlyWhileTheTopCoverIsActive)
{
    CUpperShaftOverlockFrontCoverManager* control = createOverlock();
    ASSERT_NE(control, nullptr);
    publishInt(PARI::SEW_TOPCOVER_SPEED_LIMIT, 300);
    std::uint32_t speed = 0;
    // The limit of 300 is already published but the top cover is not active, so 1000 still holds.
    call([&] { speed = control->getMaxSpeed(); });
    EXPECT_EQ(speed, 1000u);
    publishBool(PARI::ZEL_OVERLOCK_TOPCOVER_ACTIVE, true);
    call([&] { speed = control->getMaxSpeed(); });
    EXPECT_EQ(speed, 300u);
}

TEST_F(OverlockFrontCoverTest, WithoutAnySpeedLimitTheMaximumIsNoneAndAnErrorIsTraced)
{
    CUpperShaftOverlockFrontCoverManager* control = createOverlock();
    ASSERT_NE(control, nullptr);
    // Limits published as texts (from a PC on port 6) count as none.
    publish(PARI::SEW_SPEED_LIMIT, new PARI::CVariant("fast"));
    publish(PARI::ZEL_SPEED_LIMIT, new PARI::CVariant("fast"));
    takeLines("USC");
    std::uint32_t speed = 0;
    call([&] { speed = control->getMaxSpeed(); });
    EXPECT_EQ(speed, USCI::kNoSpeedLimit);
    // Missing limits are reported as a trace line, not as an assertion.
    EXPECT_THAT(takeAssertions(), IsEmpty());
    EXPECT_THAT(takeLines("USC"),
        ::testing::Contains(
            "2 CUpperShaftOverlockFrontCoverManager::getMaxSpeed()  none of the speed limits has a value"));
}

} // namespace
