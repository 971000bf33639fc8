/*
 * Checks the move executor and the script executor against fake steppers, triggers and script
 * files. Calls on the fakes and reports to the callback go into one log, so each comparison covers
 * their order as well. The move tests call prepare and execute directly and can therefore try
 * either step alone. Two of the script tests hand their commands to a runner instead, and the last
 * one calls the script executor itself. Work on executors and commands is passed to onThread, and
 * a test compares the log after that call.
 */
#include "io/uhd/csteppercmdexecutormove.h"

#include "io/iopi/cmsgiopsteppertiming.h"
#include "io/iopi/cstepperrampstrategyrepeatableramp.h"
#include "io/iopi/cstepperrampstrategywithchildren.h"
#include "io/testing/iopitestsupport.h"
#include "io/uhd/csteppercmdexecutorscript.h"
#include "io/uhd/csteppercmdmove.h"
#include "io/uhd/csteppercmdrunner.h"
#include "io/uhd/csteppercmdscript.h"
#include "io/testing/uhdtestsupport.h"
#include "messaging/cmdi/cmdiregistration.h"

#include <gtest/gtest.h>

namespace {

using namespace UHD;
using namespace UHD::test;
using IOPI::CMsgIOPStepperTiming;
using IOPI::test::simpleRamp;
using TLog = std::vector<std::string>;

// Logs a command's reports.
class CReportLog : public UHDI::IStepperCmdExecutorCB {
public:
    explicit CReportLog(CLog& log)
        : mLog(log)
    {
    }
    void onDone() override { mLog.add("done"); }
    void onFailed() override { mLog.add("failed"); }
    void onPrepared() override { mLog.add("prepared"); }

private:
    CLog& mLog;
};

// Collects what the diagnostic stepper sends. Entry i of names and entry i of times come from the
// same message.
class CTimingLog : public CMsgIOPStepperTiming::CMsgIOPStepperTimingReceiver {
public:
    void onMessage(const CMsgIOPStepperTiming& message) override
    {
        names.push_back(message.getStepperName());
        times.push_back(message.getSteppingTimesUs());
    }
    std::vector<std::string> names;
    std::vector<std::vector<std::int32_t>> times;
};

// The executor is not created in SetUp but by make or by the test, which can so choose the
// diagnostic mode or another stepper name.
class MoveExecutorTest : public UhdTest {
protected:
    void SetUp() override
    {
        UhdTest::SetUp();
        // The executor looks the point up by name in its constructor, so the stepper has to be
        // registered before make runs.
        mPoints->registerIOPoint("stNeedlePositionX", &mStepper);
    }
    void TearDown() override
    {
        // The executor holds a plain pointer to the stepper and the command one to the executor,
        // so both go before the point is unregistered. In a test without a command mCommand is
        // null and the delete does nothing.
        onThread([this] {
            mExecutor.reset();
            delete mCommand;
        });
        mPoints->unregisterIOPoint("stNeedlePositionX");
        UhdTest::TearDown();
    }
    void make(bool diagnostic = false)
    {
        onThread([&] { mExecutor = std::make_unique<CStepperCmdExecutorMove>("stNeedlePositionX", diagnostic); });
    }
    // A move of steps under the trigger (none: no trigger) through the executor.
    void command(std::int32_t steps, UHDI::IStepperCmdTrigger* trigger, IOPI::CStepperRampStrategyRef strategy)
    {
        onThread([&] {
            delete mCommand;
            // The target is absolute: 25 steps from position 10 give target 35, from which the
            // command gets 35 - 10 = 25 steps to go again.
            mCommand = new CStepperCmdMove(trigger, mExecutor.get(), strategy, mPosition + steps, &mPosition);
        });
    }
    void prepare()
    {
        onThread([&] { mExecutor->prepare(mCommand, &mReports); });
    }
    void execute()
    {
        onThread([&] { mExecutor->execute(mCommand, &mReports); });
    }

    // Stepper, trigger and reports share the log of the fixture; with separate logs the order of a
    // stepper call and its report could not be compared.
    CTestStepper mStepper { mLog };
    CTestTrigger mTrigger { mLog };
    CReportLog mReports { mLog };
    std::unique_ptr<CStepperCmdExecutorMove> mExecutor;
    // Owned by the fixture: command() deletes the previous one before it creates the next, and
    // TearDown deletes the last.
    CStepperCmdMove* mCommand = nullptr;
    std::int32_t mPosition = 10;
};

TEST_F(MoveExecutorTest, TheStepperIsStartedAndPreparedWithinTheWindowLess8Ms)
{
    make();
    // take() also empties the log, so the start-up entries do not show up in the first case below.
    EXPECT_EQ(mLog.take(), (TLog { "startup", "enable" }));
    struct CCase {
        const char* name;
        std::int32_t steps;
        bool withTrigger;
        bool prepareOk;
        TLog log;
    };
    // With the trigger the limit is 20000 - 8000 = 12000 µs. Without one the window counts as 0,
    // which gives 0 - 8000 = -8000.
    mTrigger.windowTimeUs = 20000;
    const CCase cases[] = {
        { "with trigger", 25, true, true, { "strategy ramp", "prepare 25 within 12000", "prepared" } },
        { "without trigger", -4, false, true, { "strategy ramp", "prepare -4 within -8000", "prepared" } },
        { "0 steps", 0, false, true, { "strategy ramp", "prepare 0 within -8000", "prepared" } },
        { "refused, still reported prepared", 3, false, false,
            { "strategy ramp", "prepare 3 within -8000", "prepared" } },
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        mStepper.prepareOk = c.prepareOk;
        command(c.steps, c.withTrigger ? &mTrigger : nullptr, simpleRamp({ 100 }, "ramp"));
        prepare();
        EXPECT_EQ(mLog.take(), c.log);
        // A refused preparation shows only in the assertion, since the report is "prepared" in
        // both outcomes.
        EXPECT_EQ(takeAssertions(),
            c.prepareOk ? std::vector<std::string> {} : std::vector<std::string> { "uhd/csteppercmdexecutormove:102" });
    }
}

TEST_F(MoveExecutorTest, TheEndOfTheMotionIsTheCommandsReport)
{
    make();
    mLog.take();
    struct CCase {
        const char* name;
        bool executeOk;
        bool failed;
        TLog log;
        TLog lines;
    };
    // A motion that starts and ends badly and one that the stepper refuses to start give the same
    // report. Only the refusal writes a line, which is why the lines are compared too.
    const CCase cases[] = {
        { "done", true, false, { "move", "done" }, {} },
        { "failed motion", true, true, { "move", "failed" }, {} },
        { "refused execution", false, false, { "move", "failed" }, { "2 DoExecuteMotion failed!!!!" } },
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        mStepper.executeOk = c.executeOk;
        mStepper.failed = c.failed;
        // No strategy and no preparation are needed here: execute starts the motion without
        // calling prepare, so the log holds just the move and its report.
        command(0, nullptr, {});
        execute();
        EXPECT_EQ(mLog.take(), c.log);
        EXPECT_EQ(takeLines(), c.lines);
    }
    // An interrupt while nothing executes is ignored.
    onThread([&] { mExecutor->onInterrupt(); });
    // The last case has already had its report, so no callback is pending and the extra interrupt
    // must not report a second time.
    EXPECT_TRUE(mLog.take().empty());
}

TEST_F(MoveExecutorTest, AStepperTheNetworkLacksIsAnErrorAndFailsItsCommands)
{
    // make() always uses the registered name, so this executor is created by hand with a name that
    // no point has.
    onThread([&] { mExecutor = std::make_unique<CStepperCmdExecutorMove>("stNoSuchStepper", false); });
    EXPECT_TRUE(takeAssertions().empty());
    EXPECT_EQ(takeLines(),
        (std::vector<std::string> {
            "2 CStepperCmdExecutorMove: the machine's network "
            "\"PFE/ExpressionNamespace1.xml\" has no stepper \"stNoSuchStepper\": its moves fail" }));
    EXPECT_FALSE(mExecutor->hasStepper());
    command(5, nullptr, {});
    prepare();
    execute();
    // One "failed" comes from prepare and one from execute: without a stepper each step reports on
    // its own, and no stepper call appears in between.
    EXPECT_EQ(mLog.take(), (TLog { "failed", "failed" }));
    // Unlike the missing stepper, a null command or a null callback is misuse by the caller and
    // ends in an assertion, one for each call.
    onThread([&] {
        mExecutor->prepare(nullptr, &mReports);
        mExecutor->execute(mCommand, nullptr);
    });
    EXPECT_EQ(takeAssertions(),
        (std::vector<std::string> { "uhd/csteppercmdexecutormove:100", "uhd/csteppercmdexecutormove:70" }));
    clearLines();
}

TEST_F(MoveExecutorTest, TheDiagnosticStepperSendsEveryStepTimeOfEachPreparation)
{
    std::unique_ptr<CTimingLog> timings;
    // The receiver has to exist before the first preparation, or that message would be missed.
    onThread([&] { timings = std::make_unique<CTimingLog>(); });
    make(true);
    // One step of its own, then a block of two steps three times.
    auto* tree = new IOPI::CStepperRampStrategyWithChildren();
    tree->addChild(simpleRamp({ 900 }));
    // The block holds two steps and repeats: with the single step before it, 1 + 3 * 2 = 7 steps
    // use the whole tree exactly.
    auto* repeated = new IOPI::CStepperRampStrategyRepeatableRamp();
    repeated->addChild(simpleRamp({ 200, 100 }));
    tree->addChild(IOPI::CStepperRampStrategyRef(repeated));
    const IOPI::CStepperRampStrategyRef strategy(tree);
    // The 7 steps go backwards, yet the times sent are the same positive step times; the direction
    // does not appear in them.
    command(-7, nullptr, strategy);
    prepare();
    prepare();
    onThread([&] {
        ASSERT_EQ(timings->names, (std::vector<std::string> { "stNeedlePositionX", "stNeedlePositionX" }));
        // Each step of the block as often as the block repeats.
        EXPECT_EQ(timings->times[0], (std::vector<std::int32_t> { 900, 200, 200, 200, 100, 100, 100 }));
        // The second preparation uses the same strategy object, so equal times show that the first
        // one did not use it up.
        EXPECT_EQ(timings->times[1], timings->times[0]);
        timings.reset();
    });
}

// Runs script commands through the runner, with the script files held in memory.
class ScriptExecutorTest : public UhdRunnerTest {
protected:
    void SetUp() override
    {
        UhdRunnerTest::SetUp();
        // The scripts name their commands by type, so the types have to be registered before a
        // script is loaded.
        CMDI::registerCommands();
        // An empty composite has nothing to do and succeeds.
        mFiles->files["up.xml"] = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"0\"></Commands>"
                                  "</CCmdComposite></OBJECT>";
        // This one loads like the other, but its single element fails when it runs. It so reaches
        // the failure path of execute, while a missing file already fails in prepare.
        mFiles->files["broken.xml"] = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\">"
                                      "<Element TYPE=\"CCmdFail\"></Element></Commands></CCmdComposite></OBJECT>";
    }
    void TearDown() override
    {
        onThread([&] {
            // Commands hold a plain pointer to the script executor, so the runner goes first.
            mRunner.reset();
            mScripts.reset();
        });
        UhdRunnerTest::TearDown();
    }
    void run(const std::string& script)
    {
        onThread([&] { mRunner->run(new CStepperCmdScript(nullptr, mScripts.get(), script, &mPosition)); });
    }

    std::unique_ptr<CStepperCmdExecutorScript> mScripts = std::make_unique<CStepperCmdExecutorScript>();
    std::int32_t mPosition = 0;
};

TEST_F(ScriptExecutorTest, AScriptEndsItsCommandAsItEnds)
{
    struct CCase {
        const char* script;
        const char* report;
    };
    // The three scripts succeed, fail while running and fail while loading. The runner's report is
    // the same for both failures.
    for (const CCase& c : { CCase { "up.xml", "done steps 0" }, CCase { "broken.xml", "failed steps 0" },
             CCase { "missing.xml", "failed steps 0" } }) {
        SCOPED_TRACE(c.script);
        run(c.script);
        EXPECT_EQ(mLog.take(), (TLog { c.report }));
        // Whatever the outcome, the command must leave the runner free and the executor without a
        // script, or the next pass would start from leftovers.
        EXPECT_FALSE(mRunner->isBusy());
        EXPECT_FALSE(mScripts->hasPreparedScript());
        EXPECT_FALSE(mScripts->hasRunningScript());
    }
    clearLines();
}

TEST_F(ScriptExecutorTest, AMissingScriptFailsAtPreparationAndTheNextCommandRuns)
{
    // Both commands are handed over in one call on the thread, so the second is given to the
    // runner without the test waiting for the first report.
    onThread([&] {
        mRunner->run(new CStepperCmdScript(nullptr, mScripts.get(), "missing.xml", &mPosition));
        mRunner->run(new CStepperCmdScript(nullptr, mScripts.get(), "up.xml", &mPosition));
    });
    EXPECT_EQ(mLog.take(), (TLog { "failed steps 0", "done steps 0" }));
    clearLines();
}

TEST_F(ScriptExecutorTest, APreparedScriptIsEndedWithTheExecutorAndOtherCommandsFail)
{
    CReportLog reports { mLog };
    onThread([&] {
        CStepperCmdScript script(nullptr, mScripts.get(), "up.xml", &mPosition);
        mScripts->prepare(&script, &reports);
        CStepperCmdMove move(nullptr, mScripts.get(), {}, 1, &mPosition);
        // A move is no script command and fails at once. The script prepared before it stays, as
        // the next check shows.
        mScripts->prepare(&move, &reports);
        EXPECT_TRUE(mScripts->hasPreparedScript());
        mScripts.reset();
    });
    // Destroying the executor ends the prepared script without a further report, so there is no
    // third entry.
    EXPECT_EQ(mLog.take(), (TLog { "prepared", "failed" }));
}

} // namespace
