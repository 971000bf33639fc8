/*
 * Drives the stitch-regulator control, and in the last two tests the free-hand one, and compares
 * what it sends with expected text lines. Requests enter through mss(), condition results through
 * condition(), motion results through result() and the foot's own answers through sewResult(). The
 * replies gather in the shared mLog in the order they were sent, so the expectations check order
 * as well as content. Since take() empties the log, an expectation covers just what happened after
 * the previous take(). A control has to get a stop request first, because a start in its initial
 * state is dropped.
 */
#include "drive/testing/uscitestsupport.h"
#include "drive/usc/cuppershaftcontrolvsr.h"
#include "drive/usc/cuppershaftcontrolvsrfreehand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

using namespace USC;
using namespace USC::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class UpperShaftControlVSRTest : public CUpperShaftControlTest {
protected:
    // Returns null if createAs fails, so the tests assert on the pointer before using it. Start
    // and run conditions share one name; the log still tells them apart as "check" for the start
    // and "assert" for the run.
    CUpperShaftControlVSR* createVsr()
    {
        CUpperShaftControlVSR* control = createAs<CUpperShaftControlVSR>(USCI::eControlStitchRegulator);
        if (control != nullptr)
            call([control] {
                control->setStartCondition("SWC_VSRMode");
                control->setRunCondition("SWC_VSRMode");
            });
        return control;
    }
    // Builds the line expected for a reply: id 12 with state 0 gives "answer 12 0".
    std::string answer(std::uint32_t id, std::int32_t state) const
    {
        return "answer " + std::to_string(id) + " " + std::to_string(state);
    }
    // Waits with settle() after sending, so the control has dealt with the foot's answer before
    // the test looks at state or log.
    void sewResult(std::int32_t result, std::int32_t id)
    {
        mSewResults.send(result, id);
        oxf::test::settle();
    }
    // From creation into sewing, after a StartFC or StartSU request.
    std::uint32_t startSewing(std::int32_t request)
    {
        // The stop is needed to leave Init. The start then waits for its condition, and the result
        // true brings the chart to speed. The start's id is returned so that a later answer can be
        // matched to it.
        mss(MSSI::eMSSStop);
        const std::uint32_t start = mss(request, 50);
        condition("SWC_VSRMode", true);
        return start;
    }

    ASLI::CMsgASLSewResult::Sender mSewResults;
    // The sequence number is stored on the side and kept out of the text, because a test needs it
    // as the id for sewResult() while the log line stays predictable.
    CRecorder<ASLI::CMsgASLSew> mSews { mLog, [this](const ASLI::CMsgASLSew& m) {
                                           mLastSewId = static_cast<std::int32_t>(m.getSequenceNumber());
                                           return "sew " + std::to_string(m.mCommand);
                                       } };
    std::int32_t mLastSewId = 0;
};

// The run ends when result 1 arrives with the id of the latest sew message. Result 1 with the
// start's older id is passed over, and result 0 with the right id does not end it either.
TEST_F(UpperShaftControlVSRTest, TheFootComponentSewsAndOnlyItsAnswerToTheStopEndsTheRun)
{
    CUpperShaftControlVSR* control = createVsr();
    ASSERT_NE(control, nullptr);
    // Creation alone already produces one answer, with id 0, before the test has sent a request.
    EXPECT_THAT(mLog.take(), ElementsAre("answer 0 7"));
    // A start before the first stop is dropped.
    mss(MSSI::eMSSStartFC, 50);
    EXPECT_STREQ(control->getActiveState(), "Init");
    const std::uint32_t stop = mss(MSSI::eMSSStop);
    const std::uint32_t start = mss(MSSI::eMSSStartSU, 50);
    condition("SWC_VSRMode", true);
    // StartSU leads to command 2, while the StartFC further down leads to command 1. The sew
    // message comes last, after the condition was checked and then asserted for the run.
    EXPECT_THAT(mLog.take(),
        ElementsAre(answer(stop, 0), answer(start, 1), "check SWC_VSRMode", "assert SWC_VSRMode", "sew 2"));
    EXPECT_STREQ(control->getActiveState(), "speed");
    const std::int32_t startSew = mLastSewId;

    // The request is answered at once, but the chart stays in posMSS until the foot reports. The
    // stop message also replaces the id that getSewRequestId() gives, which is what makes the
    // start's late answer stale.
    const std::uint32_t release = mss(MSSI::eMSSStop);
    EXPECT_THAT(mLog.take(), ElementsAre("sew 0", answer(release, 0)));
    EXPECT_EQ(control->getSewRequestId(), mLastSewId);
    // The late answer to the start request does not end the stop.
    sewResult(1, startSew);
    sewResult(0, mLastSewId);
    EXPECT_STREQ(control->getActiveState(), "posMSS");
    // A new start restarts the foot at once, without a condition check.
    const std::uint32_t again = mss(MSSI::eMSSStartFC, 50);
    EXPECT_THAT(mLog.take(), ElementsAre(answer(again, 1), "sew 1"));
    const std::uint32_t second = mss(MSSI::eMSSStop);
    mLog.take();
    // This id belongs to the second stop message, so the result is accepted: the chart enters
    // stop, answers the request and drops its watch on the run condition.
    sewResult(1, mLastSewId);
    EXPECT_THAT(mLog.take(), ElementsAre(answer(second, 0), "ignore SWC_VSRMode"));
    EXPECT_STREQ(control->getActiveState(), "stop");
}

// The first failure sends command 3 and waits in posSWC. A second failure there ends the wait
// without any answer from the foot, and the start request is then answered with 0.
TEST_F(UpperShaftControlVSRTest, ARunConditionThatFailsStopsTheFootWithCommandThree)
{
    CUpperShaftControlVSR* control = createVsr();
    ASSERT_NE(control, nullptr);
    const std::uint32_t start = startSewing(MSSI::eMSSStartFC);
    mLog.take();
    condition("SWC_VSRMode", false);
    EXPECT_THAT(mLog.take(), ElementsAre("sew 3"));
    EXPECT_STREQ(control->getActiveState(), "posSWC");
    condition("SWC_VSRMode", false);
    EXPECT_THAT(mLog.take(), ElementsAre(answer(start, 0), "ignore SWC_VSRMode"));
    EXPECT_STREQ(control->getActiveState(), "stop");
    // A stop of the sewing controller sends Command 0 and no answer yet.
    startSewing(MSSI::eMSSStartFC);
    mLog.take();
    call([control] { control->stopNeedleDown(false); });
    EXPECT_THAT(mLog.take(), ElementsAre("sew 0"));
    EXPECT_STREQ(control->getActiveState(), "posSWC");
}

TEST_F(UpperShaftControlVSRTest, SpeedRequestsAndLimitsSendNothingInThisMode)
{
    CUpperShaftControlVSR* control = createVsr();
    ASSERT_NE(control, nullptr);
    startSewing(MSSI::eMSSStartFC);
    mLog.take();
    // Keeps the id of the last pass, so the getters below have to show the final request:
    // eMSSActivate with value 80.
    std::uint32_t last = 0;
    for (const std::int32_t state : { MSSI::eMSSChange, MSSI::eMSSAbort, MSSI::eMSSStopNozero, MSSI::eMSSActivate })
        last = mss(state, 80);
    // Only the request is kept.
    EXPECT_EQ(control->getRequestId(), static_cast<std::int32_t>(last));
    EXPECT_EQ(control->getRequestState(), MSSI::eMSSActivate);
    EXPECT_EQ(control->getRequestValue(), 80u);
    call([control] {
        control->setMaxSpeed(300);
        control->applyFadingSpeed();
        control->cancelFading();
        control->resumeSoftStop();
    });
    publishInt(PARI::SEW_SPEED_LIMIT, 400);
    // Nothing was taken since the loop began, so this one check covers the four requests, the
    // direct calls and the published limit together.
    EXPECT_THAT(mLog.take(), IsEmpty());
    EXPECT_STREQ(control->getActiveState(), "speed");
}

// One message has a valid result with an unknown id, the other the right id with result 7. Each
// must leave posMSS and the log alone and write one trace line, hence the count of two.
TEST_F(UpperShaftControlVSRTest, AnswersOfTheFootFromOutsideAreIgnoredWithAWarning)
{
    CUpperShaftControlVSR* control = createVsr();
    ASSERT_NE(control, nullptr);
    startSewing(MSSI::eMSSStartFC);
    mss(MSSI::eMSSStop);
    mLog.take();
    // Empties the trace first, so that lines written while starting and stopping do not add to the
    // count below.
    takeLines("USC");
    // An Id never sent, and a result the foot never gives.
    sewResult(1, mLastSewId + 1000);
    sewResult(7, mLastSewId);
    EXPECT_STREQ(control->getActiveState(), "posMSS");
    EXPECT_THAT(mLog.take(), IsEmpty());
    EXPECT_EQ(takeLines("USC").size(), 2u);
}

TEST_F(UpperShaftControlVSRTest, TheFootsMotionsDriveTheStartedAndStoppedReports)
{
    struct Case {
        std::int32_t model;
        std::int32_t reason;
        bool stopped;
    };
    // With reason 3 a failed motion is reported as stopped on model 9 but not on model 7; with
    // reason 1 model 7 reports it too. The model is published before the control is created in
    // each pass.
    for (const Case c : { Case { 9, 3, true }, Case { 7, 3, false }, Case { 7, 1, true } }) {
        SCOPED_TRACE(std::to_string(c.model) + " " + std::to_string(c.reason));
        publishInt(PARI::ZEL_MODEL, c.model);
        CUpperShaftControlVSR* control = createVsr();
        ASSERT_NE(control, nullptr);
        CCallbackLog callbacks(mLog);
        call([&] {
            control->setStartedCB(&callbacks);
            control->setStoppedCB(&callbacks);
        });
        mss(MSSI::eMSSStop);
        mLog.take();
        // Any Id: the foot component moves the motor with motions of its own.
        result(4711, 1);
        EXPECT_THAT(without(mLog.take(), "state"), ElementsAre("onStarted"));
        result(4712, -1, c.reason);
        EXPECT_EQ(without(mLog.take(), "state").size(), c.stopped ? 1u : 0u);
        call([&] {
            // The callback object lives for one pass of the loop, so the control has to let go of
            // it before the pass ends, and before releaseControl() makes the control pointer
            // unusable.
            control->resetStartedCB(nullptr);
            control->resetStoppedCB(nullptr);
        });
        onThread([this] { mManager.releaseControl(thread()); });
        mLog.take();
    }
}

// Fading uses motions of the control itself, so "move" lines appear where sewing would show "sew".
// The stop request sends a second move, to the upper window, and only the result of that move
// brings the chart to stop, where the earlier stop request is answered again.
TEST_F(UpperShaftControlVSRTest, FadingRunsOneTurnAndAStopTakesTheNeedleUp)
{
    CUpperShaftControlVSR* control = createVsr();
    ASSERT_NE(control, nullptr);
    const std::uint32_t stop = mss(MSSI::eMSSStop);
    mLog.take();
    call([control] { control->startFading(); });
    condition("SWC_VSRMode", true);
    EXPECT_THAT(
        mLog.take(), ElementsAre("ignore SWC_VSRMode", "check SWC_VSRMode", "assert SWC_VSRMode", "move '' 0 1 1 60"));
    call([control] { control->stopNeedleUp(false); });
    EXPECT_THAT(mLog.take(), ElementsAre("move 'USC_NeedleStopTop' 0 1 0 60"));
    result(lastMoveId(), 0);
    EXPECT_THAT(without(mLog.take(), "state"), ElementsAre("ignore SWC_VSRMode", answer(stop, 0)));
    EXPECT_STREQ(control->getActiveState(), "stop");
}

// All cases run in turn on one control, so each has to end in stop for the next to begin properly.
// The state check at the end of the loop guards that.
TEST_F(UpperShaftControlVSRTest, EveryOtherWayOutOfFadingEndsInStopWithTheAnswersOfItsState)
{
    CUpperShaftControlVSR* control = createVsr();
    ASSERT_NE(control, nullptr);
    // No further request is sent in this test, so every later stop answer carries this same id.
    const std::string stop = answer(mss(MSSI::eMSSStop), 0);
    const auto fadeUntilRunning = [this, control] {
        call([control] { control->startFading(); });
        condition("SWC_VSRMode", true);
    };
    const auto stopNeedleUp = [this, control] { call([control] { control->stopNeedleUp(false); }); };
    struct Case {
        const char* name;
        std::function<void()> leave;
        std::vector<std::string> log;
    };
    const std::string up = "move 'USC_NeedleStopTop' 0 1 0 60";
    const Case cases[] = {
        { "start condition fails",
            [&] {
                call([control] { control->startFading(); });
                condition("SWC_VSRMode", false);
            },
            { "ignore SWC_VSRMode", "check SWC_VSRMode" } },
        { "stop before the run",
            [&] {
                call([control] { control->startFading(); });
                stopNeedleUp();
            },
            { "ignore SWC_VSRMode", "check SWC_VSRMode", stop } },
        // A failed motion of any sender but a replaced one ends the run.
        { "failed motion",
            [&] {
                fadeUntilRunning();
                // Drops the lines of the way into run; the expected list then holds just what
                // leaving it causes.
                mLog.take();
                // The id is not that of the last move. Reason 3 leaves the chart in run, while
                // reason 1 with the same id ends it.
                result(lastMoveId() + 7, -1, 3);
                EXPECT_STREQ(control->getActiveState(), "run");
                result(lastMoveId() + 7, -1, 1);
            },
            { stop } },
        { "run condition fails twice",
            [&] {
                fadeUntilRunning();
                mLog.take();
                // The first failure sends the move to the upper window. The second arrives while
                // that move is still open and ends the run without waiting for its result.
                condition("SWC_VSRMode", false);
                condition("SWC_VSRMode", false);
            },
            { up, "ignore SWC_VSRMode" } },
        { "stop while positioning",
            [&] {
                fadeUntilRunning();
                mLog.take();
                condition("SWC_VSRMode", false);
                stopNeedleUp();
            },
            { up, "ignore SWC_VSRMode", stop } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case or the setup left behind, so a surplus line cannot be
        // blamed on the wrong case.
        mLog.take();
        c.leave();
        EXPECT_EQ(without(mLog.take(), "state"), c.log);
        EXPECT_STREQ(control->getActiveState(), "stop");
    }
}

TEST_F(UpperShaftControlVSRTest, TheStartKeyLedsFollowTheStateAndTheEnableParameter)
{
    // The lists hold three entries for each of the three steps. With "true" creation gives 31, 40,
    // 50, the stop 30, 41, 50 and the start 30, 40, 50; with "false" all nine entries end in 0.
    struct Case {
        const char* enable;
        std::vector<std::string> leds;
    };
    // Made, stopped, started: the base's start LED, the stop's start-button
    // LED, all off while moving.
    for (const Case& c : { Case { "none", { "31", "40", "50", "30", "41", "50", "30", "40", "50" } },
             Case { "true", { "31", "40", "50", "30", "41", "50", "30", "40", "50" } },
             Case { "false", { "30", "40", "50", "30", "40", "50", "30", "40", "50" } } }) {
        SCOPED_TRACE(c.enable);
        // "none" leaves the parameter unpublished and expects the same LEDs as "true". It has to
        // be the first case, as later passes publish a value.
        if (std::string(c.enable) != "none")
            publishBool(PARI::ZEL_ENABLE_START_BUTTON, std::string(c.enable) == "true");
        CUpperShaftControlVSR* control = createVsr();
        ASSERT_NE(control, nullptr);
        mss(MSSI::eMSSStop);
        mss(MSSI::eMSSStartFC, 50);
        EXPECT_EQ(mLedLog.take(), c.leds);
        onThread([this] { mManager.releaseControl(thread()); });
        mLedLog.take();
        mLog.take();
    }
}

// Request values 0 and 1 both start a kickback. The window report received in waitPos picks the
// way: outside, the condition is checked and the needle goes to the bottom window; inside, it goes
// to the top window at once. The moves end in 25, where those of fading end in 60.
TEST_F(UpperShaftControlVSRTest, AKickbackMovesAtThePositioningSpeedAndAnyKickbackValueStartsIt)
{
    CUpperShaftControlVSR* control = createVsr();
    ASSERT_NE(control, nullptr);
    mss(MSSI::eMSSStop);
    mLog.take();
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
    const std::uint32_t kickback = mss(MSSI::eMSSKickback, 0);
    EXPECT_STREQ(control->getActiveState(), "waitPos");
    windows.send(std::string(kKickbackWindow), false, 1, 0);
    oxf::test::settle();
    condition("USC_Kickback", true);
    EXPECT_THAT(
        mLog.take(), ElementsAre("check USC_Kickback", "assert USC_Kickback", "move 'USC_NeedleStopBottom' 0 1 0 25"));
    result(lastMoveId(), 0);
    EXPECT_THAT(without(mLog.take(), "state"), ElementsAre("ignore USC_Kickback", answer(kickback, 0)));
    // Inside the window: no condition request, up at once.
    mss(MSSI::eMSSKickback, 1);
    windows.send(std::string(kKickbackWindow), true, 1, 0);
    oxf::test::settle();
    EXPECT_THAT(mLog.take(), ElementsAre("move 'USC_NeedleStopTop' 0 1 0 25"));
}

TEST_F(UpperShaftControlVSRTest, TogglingTheStopPositionFlipsTheStitchRegulatorsSetting)
{
    CUpperShaftControlVSR* control = createVsr();
    ASSERT_NE(control, nullptr);
    // Held outside the lambda so that the recorder outlives it, yet created and destroyed through
    // onThread(), on the thread where it listens.
    std::unique_ptr<
        CRecorder<PARI::CMsgPARChangeParameter, PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver>>
        changes;
    onThread([&] {
        changes = std::make_unique<
            CRecorder<PARI::CMsgPARChangeParameter, PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver>>(
            mLog, [](const PARI::CMsgPARChangeParameter& m) {
                PARI::CParameterPtr p = m.getParameter();
                return "change " + std::to_string(p->getId()) + " " + b(p->getValue(PARI::LAYER_DEFAULT)->getBool());
            });
        changes->listenToParameter(PARI::VSR_NEEDLE_STOP_POSITION_IS_UP, true);
    });
    publishBool(PARI::VSR_NEEDLE_STOP_POSITION_IS_UP, true);
    // Removes whatever publishing the parameter caused, so the line expected below can come only
    // from the toggle: the setting was true, and the change carries 0.
    mLog.take();
    MSSI::CMsgMSSToggleStopPosition::Sender toggle;
    toggle.send();
    oxf::test::settle();
    EXPECT_THAT(mLog.take(), ElementsAre("change 260 0"));
    onThread([&] { changes.reset(); });
}

TEST_F(CUpperShaftControlTest, FreeHandSewingStopsWhereItsOwnSettingSays)
{
    // The two settings are opposite on purpose: the window in the move then shows which one was
    // read, bottom for free-hand and top for plain sewing.
    publishBool(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP, true);
    publishBool(PARI::VSR_FREEHAND_NEEDLE_STOP_POSITION_IS_UP, false);
    struct Case {
        std::int32_t type;
        const char* window;
    };
    for (const Case c : { Case { USCI::eControlFreeHandStitchRegulator, "USC_NeedleStopBottom" },
             Case { USCI::eControlSewing, "USC_NeedleStopTop" } }) {
        SCOPED_TRACE(c.type);
        CUpperShaftControlSWC* control = createAs<CUpperShaftControlSWC>(c.type);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(dynamic_cast<CUpperShaftControlVSRFreeHand*>(control) != nullptr,
            c.type == USCI::eControlFreeHandStitchRegulator);
        startRunning(control);
        mLog.take();
        call([control] { control->stopAtStopPosition(false); });
        EXPECT_THAT(mLog.take(), ElementsAre("move '" + std::string(c.window) + "' 0 1 1 25"));
        onThread([this] { mManager.releaseControl(thread()); });
    }
    // A change counts at the next stop that reads it.
    CUpperShaftControlSWC* control = createAs<CUpperShaftControlSWC>(USCI::eControlFreeHandStitchRegulator);
    ASSERT_NE(control, nullptr);
    startRunning(control);
    // The control was created and started while the setting was still false. The move to the top
    // window shows that the value is read at the stop and not kept from creation.
    publishBool(PARI::VSR_FREEHAND_NEEDLE_STOP_POSITION_IS_UP, true);
    mLog.take();
    mss(MSSI::eMSSStop);
    EXPECT_THAT(mLog.take(), ElementsAre("move 'USC_NeedleStopTop' 0 1 1 25"));
}

TEST_F(CUpperShaftControlTest, FreeHandSewingReportsItsOwnFaults)
{
    CUpperShaftControlSWC* control = createAs<CUpperShaftControlSWC>(USCI::eControlFreeHandStitchRegulator);
    ASSERT_NE(control, nullptr);
    startRunning(control);
    call([control] { control->stopAtStopPosition(true); });
    EXPECT_THAT(takeAssertions(), ElementsAre("cuppershaftcontrolvsrfreehand")) << "no soft stop";
    onThread([this] { mManager.releaseControl(thread()); });
    // Built on the framework's main thread.
    delete new CUpperShaftControlVSRFreeHand(OMThread::defaultThread());
    const std::vector<std::string> reported = takeAssertions();
    EXPECT_THAT(reported, Contains("cuppershaftcontrolvsrfreehand"));
    EXPECT_THAT(reported, Not(Contains("cuppershaftcontrolswc"))) << "not the sewing chart's own check";
}

} // namespace
