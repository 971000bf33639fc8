/*
 * Drives a runner with a test executor, a test trigger and commands that write their steps to a
 * shared log, then compares that log and the trace lines with the expected ones. The executor can
 * answer at once, later or with a failure, which lets a test stop the runner in a chosen state.
 * Work on the runner is passed to its thread, and time moves only when a test or a test double
 * advances it. Commands are made by the test but belong to the runner once handed over.
 */
#include "io/uhd/csteppercmdrunner.h"

#include "io/testing/uhdtestsupport.h"
#include "trace/tcsi/cobservablelong.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace UHD;
using namespace UHD::test;
using namespace std::chrono_literals;
using EAnswer = CTestExecutor::EAnswer;
using TLog = std::vector<std::string>;

class RunnerTest : public UhdRunnerTest {
protected:
    // A new runner, with executor and trigger answering at once.
    void fresh()
    {
        // The runner is replaced first and the log emptied last, so that whatever is logged for a
        // command the previous case left behind, such as one still waiting for its trigger, does
        // not count.
        newRunner();
        mExecutor.prepareAnswer = EAnswer::eAtOnce;
        mExecutor.executeAnswer = EAnswer::eAtOnce;
        mExecutor.motionUs = 0;
        mTrigger.fireAtOnce = false;
        mTrigger.latencyUs = 0;
        mLog.take();
        clearLines();
    }

    // A command of the test; its target is its name's letter.
    CTestCmd* make(const std::string& name, UHDI::IStepperCmdTrigger* trigger = nullptr, int kind = 1,
        std::int32_t calculatedUs = 0)
    {
        auto* command = new CTestCmd(mLog, name, trigger, &mExecutor, kind);
        command->calculatedUs = calculatedUs;
        // A letter's character code serves as position, so "D" ends at 'D', which is 68.
        command->target = name[0];
        return command;
    }
    // The same, handed over.
    CTestCmd* run(const std::string& name, UHDI::IStepperCmdTrigger* trigger = nullptr, int kind = 1,
        std::int32_t calculatedUs = 0)
    {
        CTestCmd* command = make(name, trigger, kind, calculatedUs);
        onThread([&] { mRunner->run(command); });
        // Valid only while the runner still holds the command. With an executor that answers at
        // once and no trigger, it has already run and been deleted here.
        return command;
    }
    // Events posted during the work are handled after it, so calls placed in one step all happen
    // before the runner reacts to the first of them.
    void on(std::function<void()> work) { onThread(std::move(work)); }
};

TEST_F(RunnerTest, TheCommandsGoThroughTheirStepsInOrder)
{
    struct CSequence {
        const char* name;
        std::function<void()> steps;
        TLog log;
    };
    CTestTrigger* const trigger = &mTrigger;
    // Each row has a name, the steps and the full log they must leave, so an extra or missing step
    // fails as well.
    const CSequence sequences[] = {
        { "one command without trigger: idle, prepared, executing, idle", [&] { run("A"); },
            { "prepare A", "execute A", "done A", "delete A" } },
        { "a newer command merges into a queued one",
            [&] {
                // X is held in its preparation, so B finds a current command and has to queue. C
                // is of B's kind and merges into it there, before either is prepared.
                mExecutor.prepareAnswer = EAnswer::eLater;
                run("X", nullptr, 2);
                run("B");
                run("C");
                mExecutor.prepareAnswer = EAnswer::eAtOnce;
                on([&] { mExecutor.reportPrepared(); });
            },
            { "prepare X", "merge C into B", "delete C", "execute X", "done X", "delete X", "prepare B", "execute B",
                "done B", "delete B" } },
        { "a newer command merges into the prepared current one, which is prepared again",
            [&] {
                // A is armed and waiting when B arrives. The "cancel" in the log is A being
                // disarmed before its second preparation, and only the trigger fired after that
                // starts the motion.
                run("A", trigger);
                run("B", trigger);
                on([&] { mTrigger.fire(); });
            },
            { "prepare A", "wait A", "merge B into A", "delete B", "cancel", "prepare A", "wait A", "execute A",
                "done A", "release A", "delete A" } },
        { "a command of another kind waits behind the prepared one",
            [&] {
                // Kind 2 keeps B from merging. B is prepared only after A is gone, and at the end
                // it waits for a trigger that this sequence does not fire again.
                run("A", trigger);
                run("B", trigger, 2);
                on([&] { mTrigger.fire(); });
            },
            { "prepare A", "wait A", "execute A", "done A", "release A", "delete A", "prepare B", "wait B" } },
        { "a command handed over while one executes waits unprepared",
            [&] {
                mExecutor.executeAnswer = EAnswer::eLater;
                run("A");
                run("B", nullptr, 2);
                // One call for each motion: B begins only after A's end has been handled.
                on([&] { mExecutor.finish(); });
                on([&] { mExecutor.finish(); });
            },
            { "prepare A", "execute A", "done A", "delete A", "prepare B", "execute B", "done B", "delete B" } },
        { "abortAll while executing lets the motion end with its report",
            [&] {
                mExecutor.executeAnswer = EAnswer::eLater;
                run("A");
                run("B", nullptr, 2);
                // B is deleted at once, while A still logs "done" because the executing state does
                // not act on the abort.
                on([&] { mRunner->abortAll(); });
                on([&] { mExecutor.finish(); });
            },
            { "prepare A", "execute A", "delete B", "done A", "delete A" } },
        { "abortAll while prepared drops the command without a report",
            [&] {
                run("A", trigger);
                // The log shows neither "done" nor "failed": only the trigger is released and the
                // command deleted.
                on([&] { mRunner->abortAll(); });
            },
            { "prepare A", "wait A", "release A", "delete A" } },
        { "abortAll while the preparation is pending deletes when it arrives",
            [&] {
                run("A", trigger);
                // Set after A's first preparation has been answered, so that the one left open is
                // the second, caused by merging B.
                mExecutor.prepareAnswer = EAnswer::eLater;
                run("B", trigger);
                on([&] { mRunner->abortAll(); });
                on([&] { mExecutor.reportPrepared(); });
            },
            { "prepare A", "wait A", "merge B into A", "delete B", "cancel", "prepare A", "release A", "delete A" } },
        { "a failed preparation is reported and the next command is prepared",
            [&] {
                // Both in one step: the failure is handled with the second one queued.
                on([&] {
                    // A is prepared inside run and meets the failure. B only queues there and is
                    // prepared later, when the executor answers normally again.
                    mExecutor.prepareAnswer = EAnswer::eFail;
                    mRunner->run(make("A"));
                    mExecutor.prepareAnswer = EAnswer::eAtOnce;
                    mRunner->run(make("B", nullptr, 2));
                });
            },
            { "prepare A", "failed A", "delete A", "prepare B", "execute B", "done B", "delete B" } },
        { "a failed motion releases the trigger and is reported",
            [&] {
                // The trigger fires as soon as A waits for it. On a failure the release comes
                // before the report, the reverse of a normal end.
                mTrigger.fireAtOnce = true;
                mExecutor.executeAnswer = EAnswer::eFail;
                run("A", trigger);
            },
            { "prepare A", "wait A", "execute A", "release A", "failed A", "delete A" } },
    };
    for (const CSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // Each sequence gets its own runner, so no command, event or answer setting carries over.
        fresh();
        sequence.steps();
        EXPECT_EQ(mLog.take(), sequence.log);
    }
}

// Busy means that a command is held, idle that none is executing. Here both change together
// because A has no trigger to wait for.
TEST_F(RunnerTest, TheIdleFlagIsClearExactlyWhileExecuting)
{
    mExecutor.executeAnswer = EAnswer::eLater;
    EXPECT_TRUE(mRunner->isIdle());
    run("A");
    EXPECT_TRUE(mRunner->isBusy());
    EXPECT_FALSE(mRunner->isIdle());
    on([&] { mExecutor.finish(); });
    EXPECT_TRUE(mRunner->isIdle());
    EXPECT_FALSE(mRunner->isBusy());
}

TEST_F(RunnerTest, TheTimeoutIsTheCalculatedTimeAndAtLeastFourSecondsBelowTenMs)
{
    struct CCase {
        std::int32_t calculatedUs;
        std::uint32_t timeoutMs;
    };
    // The cases sit on both sides of the limit: 9999 us counts as 9 ms and gives 4000 + 200, while
    // 10000 us gives 10 + 200. The longer calculated time thus has the shorter timeout.
    for (const CCase c : { CCase { 0, 4200 }, CCase { 9999, 4200 }, CCase { 10000, 210 }, CCase { 50000, 250 } }) {
        SCOPED_TRACE(c.calculatedUs);
        fresh();
        mExecutor.executeAnswer = EAnswer::eLater;
        run("A", nullptr, 1, c.calculatedUs);
        // Read while the motion is under way, since the value is set when execution starts.
        EXPECT_EQ(mRunner->getTimeoutMs(), c.timeoutMs);
        on([&] { mExecutor.finish(); });
    }
}

TEST_F(RunnerTest, TheDoneLineWarnsOfATriggerLatencyAbove2500Us)
{
    struct CCase {
        std::int64_t latencyUs;
        bool quiet;
        const char* line;
    };
    // The leading digit is the trace level, 3 for a warning and 4 for information. A latency of
    // exactly 2500 us does not warn, 2501 us does, and a quiet command stays at 4 even then.
    const CCase cases[] = {
        { 2500, false, "4 Stepper needed 700 us, Calculated: 900 us, Interrupt: 0 us, Trigger: 2500" },
        { 2501, false, "3 Stepper needed 700 us, Calculated: 900 us, Interrupt: 0 us, Trigger: 2501" },
        { 2501, true, "4 Stepper needed 700 us, Calculated: 900 us, Interrupt: 0 us, Trigger: 2501" },
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.line);
        fresh();
        mTrigger.fireAtOnce = true;
        mTrigger.latencyUs = c.latencyUs;
        mExecutor.motionUs = 700;
        CTestCmd* command = make("A", &mTrigger, 1, 900);
        // Must be set before the command is handed over, because with a trigger that fires at once
        // it is finished and deleted within the next step.
        command->quiet = c.quiet;
        on([&] { mRunner->run(command); });
        EXPECT_EQ(takeLines(), (TLog { c.line }));
    }
}

TEST_F(RunnerTest, TheTargetOfEachCommandDoneIsThePosition)
{
    const TCSI::CObservableLong& position = mRunner->getPositionObservable();
    // The first part is the name of the thread on which the runner was made.
    EXPECT_EQ(position.getName(), "Stepper-Pos");
    EXPECT_EQ(position.getHash(), getStepperPosArea().getHash());
    EXPECT_STREQ(getStepperPosArea().getName(), " StepperPos");
    EXPECT_EQ(mRunner->getPosition(), 0);
    run("D");
    EXPECT_EQ(mRunner->getPosition(), 'D');
    // A failure leaves it.
    mExecutor.executeAnswer = EAnswer::eFail;
    run("F");
    // A failure writes no position, so the target of D stays.
    EXPECT_EQ(mRunner->getPosition(), 'D');
    EXPECT_EQ(takeLines().back(), "3 Stepper failed at 0 us!");
}

TEST_F(RunnerTest, AMotionThatOutlastsItsTimeIsGivenUpAndTheNextCommandRuns)
{
    mExecutor.executeAnswer = EAnswer::eLater;
    run("A", nullptr, 1, 50000);
    run("B", nullptr, 2);
    clearLines();
    // The limit for 50000 us is 50 + 200 = 250 ms. At 240 ms nothing may have happened yet; the
    // next 10 ms reach the limit exactly.
    oxf::test::advance(240ms);
    EXPECT_EQ(mLog.take(), (TLog { "prepare A", "execute A" }));
    oxf::test::advance(10ms);
    EXPECT_EQ(takeLines(),
        (TLog { "2 Stepper Timeout! - Stepper still Moving", "2 ...Interrupt Pending!",
            "2 Stepper is moving since 250000 us! (Calculated: 50000 us)", "2 Try to abort stepper!",
            "3 Stepper failed at 250000 us!" }));
    // No "done A" appears: the runner reports a failure and goes on with B in the same step.
    EXPECT_EQ(mLog.take(), (TLog { "failed A", "delete A", "prepare B", "execute B" }));
    // The given-up motion's end reaches nobody; the second one ends normally.
    EXPECT_TRUE(mExecutor.isPending());
    on([&] { mExecutor.finish(); });
    EXPECT_EQ(mLog.take(), (TLog { "done B", "delete B" }));
}

TEST_F(RunnerTest, AnEndReportQueuedWhenTheMotionIsGivenUpIsNotTakenForTheNextCommand)
{
    mExecutor.executeAnswer = EAnswer::eLater;
    run("A", nullptr, 1, 50000);
    // One millisecond short of the 250 ms limit, so that the next step can bring the timeout and
    // the report together.
    oxf::test::advance(249ms);
    // A is already executing, so the new answers concern B alone. B's preparation is held open to
    // show what the runner does with A's report before B is ready.
    mExecutor.executeAnswer = EAnswer::eAtOnce;
    mExecutor.prepareAnswer = EAnswer::eLater;
    run("B", nullptr, 2);
    // The timeout comes first, the motion's end right behind it.
    on([&] {
        passUs(1000);
        mExecutor.finish(true);
    });
    EXPECT_EQ(mLog.take(), (TLog { "prepare A", "execute A", "failed A", "delete A", "prepare B" }));
    on([&] { mExecutor.reportPrepared(); });
    // B's own end is accepted, so dropping A's late report did not use up the next one.
    EXPECT_EQ(mLog.take(), (TLog { "execute B", "done B", "delete B" }));
}

TEST_F(RunnerTest, APreMadeEventPostedTwiceWhileQueuedIsDispatchedOnce)
{
    mExecutor.executeAnswer = EAnswer::eLater;
    run("A");
    run("B", nullptr, 2);
    on([&] {
        mExecutor.finish();
        // A second end of the same motion, before the first is handled.
        mRunner->onCmdDone();
    });
    EXPECT_EQ(mLog.take(), (TLog { "prepare A", "execute A", "done A", "delete A", "prepare B", "execute B" }));
    // The second report met the first one still queued and was only counted.
    EXPECT_EQ(mRunner->getDroppedPostCount(), 1u);
    on([&] { mExecutor.finish(); });
}

TEST_F(RunnerTest, IsIdleTracesTheRunningMotionUnlessItIsQuiet)
{
    mExecutor.executeAnswer = EAnswer::eLater;
    mExecutor.motionUs = 300;
    CTestCmd* command = run("A", nullptr, 1, 800);
    clearLines();
    on([&] { EXPECT_FALSE(mRunner->isIdle()); });
    // Level 2 is an error line, written by the mere call of isIdle.
    EXPECT_EQ(takeLines(), (TLog { "2 Stepper running since 300 us, Calculated: 800 us, Trigger: 0" }));
    on([&] {
        // The command may still be touched because its motion has not ended.
        command->quiet = true;
        mRunner->isIdle();
        mExecutor.finish();
    });
    // Only the line of the normal end is left: a quiet command silences isIdle but not the
    // information about its end.
    EXPECT_EQ(takeLines(), (TLog { "4 Stepper needed 300 us, Calculated: 800 us, Interrupt: 0 us, Trigger: 0" }));
}

TEST_F(RunnerTest, MisuseOfACommandOrAnExecutorReportsItsSourceAndLine)
{
    {
        // Has neither trigger nor executor and is not given to a runner, so the test itself
        // destroys it at the end of the block.
        CTestCmd lone(mLog, "x", nullptr, nullptr);
        lone.prepare();
        lone.execute();
    }
    mExecutor.setMotionStrategy(IOPI::CStepperRampStrategyRef());
    EXPECT_EQ(takeAssertions(),
        (std::vector<std::string> { "uhdi/isteppercmd:138", "uhdi/isteppercmd:72", "uhdi/isteppercmdexecutor:40" }));
}

} // namespace
