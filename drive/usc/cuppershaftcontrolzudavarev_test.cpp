/*
 * Drives the paint-work control of the upper shaft through its chart and checks, in order, what it
 * sends out, as text entries in one shared log. The fixture creates the control with its own start
 * and run sets, then plays the outside world: requests through mss(), condition answers through
 * condition() and shaft positions through window(). A request returns an id that the answers
 * carry, so a test can tell which request was answered. The checks of a start are answered one
 * after the other, in the order the control asks for them. Taking the log empties it, so a
 * comparison covers what happened since the last take.
 */
#include "drive/testing/uscitestsupport.h"
#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/usc/cuppershaftcontrolzudavarev.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace USC;
using namespace USC::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UpperShaftControlPaintWorkTest : public CUpperShaftControlTest {
protected:
    // Hands back null when the control could not be made, so the tests assert the pointer before
    // they use it. PW_Start differs from the EBY_ sets of the module checks, which lets a test see
    // whether the control's own start set is back in place after them.
    CUpperShaftControlZudavArev* createPaintWork()
    {
        CUpperShaftControlZudavArev* control = createAs<CUpperShaftControlZudavArev>(USCI::eControlPaintWork);
        if (control != nullptr)
            call([this, control] {
                control->setStartCondition("PW_Start");
                control->setRunCondition("PW_Run");
                // Both callbacks go to one object that writes into mLog, so onStarted and
                // onStopped are compared in sequence with the answers and the moves.
                control->setStartedCB(&mCallbacks);
                control->setStoppedCB(&mCallbacks);
            });
        return control;
    }
    // Builds the log entry of an answer: id 12 with state 1 gives "answer 12 1". In these tests 1
    // follows a start and 0 a stop.
    static std::string answer(std::uint32_t id, std::int32_t state)
    {
        return "answer " + std::to_string(id) + " " + std::to_string(state);
    }
    // As the window side sends it: the name is the window's own, which
    // outlives the message.
    void window(const char* name, bool in)
    {
        // A name seen before is not added again; insert() then returns the existing element.
        // Elements of a std::set stay where they are when others are added, so the reference given
        // to an earlier message remains valid as long as the fixture lives.
        const std::string& kept = *mWindowNames.insert(name).first;
        mWindows.sendMessage(UMSI::CMsgUMSPositionWindowReached::create(
            true, kept, in, 1, 0, static_cast<UMSI::CWindow2ReceiverList*>(nullptr)));
        oxf::test::settle();
    }
    // From the stop request through the module's three checks.
    std::uint32_t passModuleChecks()
    {
        // The stop comes first so that the start meets a control in state_Stop, whether it is
        // fresh or has been used before.
        mss(MSSI::eMSSStop);
        const std::uint32_t start = mss(MSSI::eMSSStartFC, 100);
        // The control asks for the next set only after the one before it was answered true, so the
        // order of this list is part of the test.
        for (const char* set : { "EBY_ModuleAttached", "EBY_ModuleReady", "EBY_ValidStitchPosition" })
            condition(set, true);
        // Without a published stepper position the control now stands in checkStartConditions,
        // with one in checkPresserFootLowered.
        return start;
    }
    // Through every check to the needle-down run.
    std::uint32_t startRun()
    {
        // Usable only while no stepper position is published: nothing here answers the
        // presser-foot check, which would come before PW_Start.
        const std::uint32_t start = passModuleChecks();
        condition("PW_Start", true);
        return start;
    }

    CCallbackLog mCallbacks { mLog };
    UMSI::CMsgUMSPositionWindowReached::Sender mWindows;
    std::set<std::string> mWindowNames;
};

TEST_F(UpperShaftControlPaintWorkTest, FourPreChecksThenTheShaftRunsIntoTheNeedleDownWindow)
{
    // The published stepper position brings in the presser-foot check; tests without it go from
    // the module checks straight to PW_Start.
    publish(PARI::ZEL_PRESSER_FOOT_STEPPER_POSITION, new PARI::CVariant(3.5F));
    CUpperShaftControlZudavArev* control = createPaintWork();
    ASSERT_NE(control, nullptr);
    mss(MSSI::eMSSStop);
    mLog.take();
    const std::uint32_t start = mss(MSSI::eMSSStartFC, 100);
    for (const char* set : { "EBY_ModuleAttached", "EBY_ModuleReady", "EBY_ValidStitchPosition" })
        condition(set, true);
    // The assertion keeps watching a foot still up.
    condition("PresserFootLowered", false);
    EXPECT_STREQ(control->getActiveState(), "checkPresserFootLowered");
    // The foot is watched by an assertion instead of a single check, so the false above kept the
    // state and this true ends it. The one ignore in the expected list shows that the watch is
    // withdrawn before PW_Start is checked.
    condition("PresserFootLowered", true);
    condition("PW_Start", true);
    EXPECT_THAT(mLog.take(),
        ElementsAre(answer(start, 1), "check EBY_ModuleAttached", "check EBY_ModuleReady",
            "check EBY_ValidStitchPosition", "assert PresserFootLowered", "ignore PresserFootLowered", "check PW_Start",
            "assert PW_Run", "move 'PW_NeedleDown' 1 1 0 100"));
    EXPECT_EQ(control->getStartCondition(), "PW_Start");
    // Started only in the window.
    window(CUpperShaftControlZudavArev::kNeedleDownWindow, true);
    EXPECT_THAT(without(mLog.take(), "state"), ElementsAre("onStarted"));
    EXPECT_STREQ(control->getActiveState(), "state_NeedleDown");

    // A stop answers Stop twice: leaving the run and entering the stop.
    const std::uint32_t release = mss(MSSI::eMSSStop);
    // These answers carry the id of the stop. When a check fails the same pair carries the id of
    // the start, because that was the last request.
    EXPECT_THAT(without(mLog.take(), "state"),
        ElementsAre(
            answer(release, 0), "ignore PW_Run", "move 'PW_NeedleUp' 0 1 0 100", "onStopped 0", answer(release, 0)));
}

TEST_F(UpperShaftControlPaintWorkTest, ThePresserFootHasTwoSecondsThenItIsCheckedOnceMore)
{
    publish(PARI::ZEL_PRESSER_FOOT_STEPPER_POSITION, new PARI::CVariant(3.5F));
    CUpperShaftControlZudavArev* control = createPaintWork();
    ASSERT_NE(control, nullptr);
    const std::uint32_t start = passModuleChecks();
    mLog.take();
    // 1999 ms leave the log empty and one more makes 2000, which pins the limit to the
    // millisecond. The standing assertion then gives way to a single check, and a false answer to
    // that one is final, unlike a false during the wait.
    oxf::test::advance(std::chrono::milliseconds(1999));
    EXPECT_THAT(mLog.take(), IsEmpty());
    oxf::test::advance(std::chrono::milliseconds(1));
    EXPECT_THAT(mLog.take(), ElementsAre("ignore PresserFootLowered", "check PresserFootLowered"));
    condition("PresserFootLowered", false);
    // The shaft has not run yet, but the failure still sends the hard needle-up move and reports
    // onStopped 0.
    EXPECT_THAT(without(mLog.take(), "state"),
        ElementsAre(answer(start, 0), "ignore PW_Run", "ignore PW_Run", "move 'PW_NeedleUp' 0 1 0 100", "onStopped 0",
            answer(start, 0)));
    EXPECT_STREQ(control->getActiveState(), "state_Stop");
    EXPECT_EQ(control->getStartCondition(), "PW_Start");
}

TEST_F(UpperShaftControlPaintWorkTest, ASoftStopRunsToNeedleUpAndTheResumeRunsOn)
{
    CUpperShaftControlZudavArev* control = createPaintWork();
    ASSERT_NE(control, nullptr);
    // Without a stepper position no presser-foot check.
    startRun();
    window(CUpperShaftControlZudavArev::kNeedleDownWindow, true);
    mLog.take();
    call([control] { control->stopNeedleUp(true); });
    // The first number after the window name is 1 for this soft stop and 0 for the hard ones;
    // onStopped makes the same distinction.
    EXPECT_THAT(mLog.take(), ElementsAre("move 'PW_NeedleUp' 1 1 0 100"));
    window(CUpperShaftControlZudavArev::kNeedleUpWindow, true);
    EXPECT_THAT(without(mLog.take(), "state"), ElementsAre("onStopped 1"));
    call([control] { control->resumeSoftStop(); });
    // The resume does not repeat the module and start checks. Only the run set is asserted again
    // before the shaft heads for the needle-down window.
    EXPECT_THAT(mLog.take(), ElementsAre("assert PW_Run", "move 'PW_NeedleDown' 1 1 0 100"));
    EXPECT_STREQ(control->getActiveState(), "state_PosNeedleDown");
}

TEST_F(UpperShaftControlPaintWorkTest, AStopEndsASoftStopThatWaitsForAPreCheck)
{
    CUpperShaftControlZudavArev* control = createPaintWork();
    ASSERT_NE(control, nullptr);
    mss(MSSI::eMSSStop);
    mss(MSSI::eMSSStartFC, 100);
    condition("EBY_ModuleAttached", true);
    // EBY_ModuleReady is being checked at this moment. The soft stop puts the control's own start
    // set back, so only an answer for PW_Start could still count.
    call([control] { control->stopNeedleUp(true); });
    EXPECT_STREQ(control->getActiveState(), "state_WaitCondSoft");
    // The pending check's answer no longer matches the restored set.
    condition("EBY_ModuleReady", true);
    EXPECT_STREQ(control->getActiveState(), "state_WaitCondSoft");
    mLog.take();
    const std::uint32_t stop = mss(MSSI::eMSSStop);
    // No move is expected, because the shaft never started and the stop ends the wait directly. A
    // failed check differs here: it does send the needle-up move.
    EXPECT_THAT(
        without(mLog.take(), "state"), ElementsAre(answer(stop, 0), "ignore PW_Run", "onStopped 0", answer(stop, 0)));
    EXPECT_STREQ(control->getActiveState(), "state_Stop");
    // The sewing controller's stop ends it as well.
    mss(MSSI::eMSSStartFC, 100);
    call([control] { control->stopNeedleUp(true); });
    call([control] { control->stopNeedleUp(false); });
    EXPECT_STREQ(control->getActiveState(), "state_Stop");
}

TEST_F(UpperShaftControlPaintWorkTest, ARequestThisModeDoesNotKnowChangesNothing)
{
    CUpperShaftControlZudavArev* control = createPaintWork();
    ASSERT_NE(control, nullptr);
    // StopNozero never comes from this mode's speed sensor, but a PC may
    // send it: stopped or running, it is traced as an error and ignored
    // without an answer.
    mss(MSSI::eMSSStop);
    mLog.take();
    // Drops older trace lines, so that the line looked for below must come from inside the loop.
    takeLines("USC");
    // The first round runs in state_Stop, the second in state_NeedleDown after a full start.
    for (const bool running : { false, true }) {
        SCOPED_TRACE(running);
        if (running) {
            startRun();
            window(CUpperShaftControlZudavArev::kNeedleDownWindow, true);
            mLog.take();
        }
        // Kept as a std::string, so the comparison below is by text and not by pointer.
        const std::string before = control->getActiveState();
        for (const std::int32_t state : { static_cast<std::int32_t>(MSSI::eMSSStopNozero), 42 })
            mss(state);
        EXPECT_THAT(without(mLog.take(), "state"), IsEmpty());
        EXPECT_EQ(control->getActiveState(), before);
        EXPECT_THAT(takeLines("USC"), Contains("2 StopNozero is not a request of paint work"));
    }
}

TEST_F(UpperShaftControlPaintWorkTest, AFailedCheckStopsWithTheHardNeedleUpMoveAndTheNextStartChecksAgain)
{
    // The checks in their order; a failed one ends the start, and the start
    // condition set is the control's own again.
    const std::vector<std::string> sets { "EBY_ModuleAttached", "EBY_ModuleReady", "EBY_ValidStitchPosition",
        "PW_Start" };
    CUpperShaftControlZudavArev* control = createPaintWork();
    ASSERT_NE(control, nullptr);
    mss(MSSI::eMSSStop);
    // One stop before the loop is enough: a failed round ends in state_Stop, from where the next
    // start is taken.
    for (std::size_t failing = 0; failing < sets.size(); ++failing) {
        SCOPED_TRACE(sets[failing]);
        mLog.take();
        const std::uint32_t start = mss(MSSI::eMSSStartFC, 100);
        std::vector<std::string> expected { answer(start, 1) };
        // With failing = 2 the first two sets are answered true and EBY_ValidStitchPosition false.
        // That gives the answer to the start, three checks and then the six entries below, ten in
        // all; PW_Start is never asked for.
        for (std::size_t i = 0; i <= failing; ++i) {
            expected.push_back("check " + sets[i]);
            condition(sets[i], i < failing);
        }
        for (const std::string& entry : { answer(start, 0), std::string("ignore PW_Run"), std::string("ignore PW_Run"),
                 std::string("move 'PW_NeedleUp' 0 1 0 100"), std::string("onStopped 0"), answer(start, 0) })
            expected.push_back(entry);
        EXPECT_EQ(without(mLog.take(), "state"), expected);
        EXPECT_STREQ(control->getActiveState(), "state_Stop");
        EXPECT_EQ(control->getStartCondition(), "PW_Start");
    }
    // A failed run condition stops the running shaft the same way.
    const std::uint32_t start = startRun();
    window(CUpperShaftControlZudavArev::kNeedleDownWindow, true);
    mLog.take();
    // No request came after the start, so both Stop answers below carry its id although the shaft
    // was already running.
    condition("PW_Run", false);
    EXPECT_THAT(without(mLog.take(), "state"),
        ElementsAre(answer(start, 0), "ignore PW_Run", "ignore PW_Run", "move 'PW_NeedleUp' 0 1 0 100", "onStopped 0",
            answer(start, 0)));
    EXPECT_STREQ(control->getActiveState(), "state_Stop");
}

TEST_F(UpperShaftControlPaintWorkTest, ASoftStopDuringTheStartCheckWaitsForItsOkThenAStopEndsItAtNeedleUp)
{
    CUpperShaftControlZudavArev* control = createPaintWork();
    ASSERT_NE(control, nullptr);
    const std::uint32_t start = passModuleChecks();
    EXPECT_STREQ(control->getActiveState(), "checkStartConditions");
    // The pending check is for PW_Start, the control's own set, so its answer still counts after
    // the soft stop. An answer for a module set would be passed over.
    call([control] { control->stopNeedleUp(true); });
    EXPECT_STREQ(control->getActiveState(), "state_WaitCondSoft");
    mLog.take();
    condition("PW_Start", true);
    // PW_Run is not asserted on this path: the shaft goes to needle up and not into the
    // needle-down run.
    EXPECT_THAT(mLog.take(), ElementsAre("move 'PW_NeedleUp' 1 1 0 100"));
    window(CUpperShaftControlZudavArev::kNeedleUpWindow, true);
    EXPECT_THAT(without(mLog.take(), "state"), ElementsAre("onStopped 1"));
    // Out of the window the soft stop moves in again; a stop runs the hard
    // move and ends on entering the window.
    window(CUpperShaftControlZudavArev::kNeedleUpWindow, false);
    EXPECT_THAT(mLog.take(), ElementsAre("move 'PW_NeedleUp' 1 1 0 100"));
    window(CUpperShaftControlZudavArev::kNeedleUpWindow, true);
    mLog.take();
    call([control] { control->stopNeedleUp(false); });
    EXPECT_THAT(mLog.take(), ElementsAre("move 'PW_NeedleUp' 0 1 0 100"));
    EXPECT_STREQ(control->getActiveState(), "state_PosStop");
    // The shaft was already reported in this window, yet state_PosStop waits for a new message
    // before it reports the stop. stopNeedleUp() brings no request id, so the answers carry that
    // of the start.
    window(CUpperShaftControlZudavArev::kNeedleUpWindow, true);
    EXPECT_THAT(
        without(mLog.take(), "state"), ElementsAre(answer(start, 0), "ignore PW_Run", "onStopped 0", answer(start, 0)));
    EXPECT_STREQ(control->getActiveState(), "state_Stop");
}

TEST_F(UpperShaftControlPaintWorkTest, AnAbortBeforeTheFirstStopLeavesTheControlDeaf)
{
    CUpperShaftControlZudavArev* control = createPaintWork();
    ASSERT_NE(control, nullptr);
    // Made, it answers ActivateUB.
    EXPECT_THAT(without(mLog.take(), "state"), ElementsAre("answer 0 7"));
    // The abort comes before a first stop. From state_MMSFailed neither a stop, a start nor the
    // needle-up call brings an answer or a move.
    mss(MSSI::eMSSAbort);
    EXPECT_STREQ(control->getActiveState(), "state_MMSFailed");
    EXPECT_THAT(without(mLog.take(), "state"), ElementsAre("onStopped 0"));
    mss(MSSI::eMSSStop);
    mss(MSSI::eMSSStartFC, 100);
    call([control] { control->stopNeedleUp(false); });
    EXPECT_THAT(without(mLog.take(), "state"), IsEmpty());
    EXPECT_STREQ(control->getActiveState(), "state_MMSFailed");
}

TEST_F(UpperShaftControlPaintWorkTest, TheStartLedsFollowTheProhibitionWhileStopped)
{
    CUpperShaftControlZudavArev* control = createPaintWork();
    ASSERT_NE(control, nullptr);
    mss(MSSI::eMSSStop);
    UMSI::CMsgUMSDisableStart::Sender prohibition;
    auto prohibit = [&prohibition](bool set) {
        prohibition.send(set);
        oxf::test::settle();
    };
    mLedLog.take();
    // A prohibition shows the start LED, its withdrawal the disabled LED.
    prohibit(true);
    EXPECT_THAT(mLedLog.take(), ElementsAre("31", "40", "50"));
    prohibit(false);
    EXPECT_THAT(mLedLog.take(), ElementsAre("30", "40", "51"));
    // Moving switches them off; the stop shows them as the last message said.
    prohibit(true);
    mLedLog.take();
    // The prohibition does not hold back the start here: it still reaches the first check, and
    // only the LEDs follow the message.
    mss(MSSI::eMSSStartFC, 100);
    condition("EBY_ModuleAttached", false);
    // The first three entries are the LEDs going off with the start, the last three the start LED
    // coming back with the failed check, since the prohibition is still set.
    EXPECT_THAT(mLedLog.take(), ElementsAre("30", "40", "50", "31", "40", "50"));
    // Withdrawn before the sender goes out of scope, so no prohibition is left standing at the end
    // of the test.
    prohibit(false);
}

} // namespace
