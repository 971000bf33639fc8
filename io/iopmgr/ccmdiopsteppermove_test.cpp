/*
 * Runs scripts with the stepper commands against a fake stepper that logs its calls as text, with
 * a fake input as the end sensor. The fixture's helpers build the commands, and stepperLog hands
 * out what the stepper was told since the last look. By default the fake reports the end of a
 * motion at once; with atOnce off, a test calls finish itself, which opens the way to time-outs
 * and late reports. Strategy files are written and read under the test file access that SetUp
 * installs.
 */
#include "io/iopi/ccmdiopsteppermove.h"

#include "io/iopi/cstepperrampstrategyroot.h"
#include "io/testing/iopicmdtestsupport.h"
#include "io/testing/iopitestsupport.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/testing/ctestfileaccess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace IOPI::test {
namespace {

    using ::testing::ElementsAre;
    using ::testing::IsEmpty;

    class StepperCmdTest : public IopCmdTest {
    protected:
        void SetUp() override
        {
            IopCmdTest::SetUp();
            mFiles = std::make_unique<SERI::CTestFileAccess>();
            add("st", &mStepper);
            add("in", &mInput);
        }
        void TearDown() override
        {
            // The test file access outlives the base class's teardown, the reverse of the order in
            // SetUp.
            IopCmdTest::TearDown();
            mFiles.reset();
        }
        static std::string executeMotion(const std::string& steps, const std::string& maxTimeUs = "2000")
        {
            return element("CCmdIOPStepperExecuteMotion",
                text("StepperName", "st") + text("Steps", steps) + text("MaxTimeUs", maxTimeUs));
        }
        // The count is given without direction, which goes separately in Forward. An empty input
        // name stands for a move without an end sensor.
        static std::string move(
            std::int32_t quarterSteps, bool forward, const std::string& edge, const std::string& input = "in")
        {
            return element("CCmdIOPStepperMove",
                text("Name", "st") + value("QuaterSteps", std::to_string(quarterSteps)) + text("MotionMode", "x")
                    + value("Forward", forward ? "1" : "0") + text("EndCondition", edge) + text("DigitalInput", input));
        }
        // The command stores the steps counted by the stepper in the script variable left, whose
        // name is fixed here.
        static std::string moveToSensor(const std::string& steps, const std::string& input = "in")
        {
            return element("CCmdIOPStepperMoveToSensor",
                text("StepperName", "st") + text("Steps", steps) + text("EndCondition", "PositiveEdge")
                    + text("DigitalInput", input) + text("RemainingStepsToSensor", "left"));
        }
        static std::string strategy(const std::string& file, const std::string& name)
        {
            return element("CCmdIOPStepperSetMotionStrategy",
                text("StepperName", "st") + text("FileName", file) + text("StrategyName", name));
        }
        // Emptying the log with each look lets an expectation list just the calls since the
        // previous one.
        std::vector<std::string> stepperLog() { return std::exchange(mStepper.log, {}); }

        std::unique_ptr<SERI::CTestFileAccess> mFiles;
        CFakeStepper mStepper;
        CFakeInput mInput;
    };

    TEST_F(StepperCmdTest, AMotionTakesItsNumbersFromVariablesOrText)
    {
        // The variable's 12.7 is cut to 12, not rounded. Text follows the C library's notation:
        // "0x10" is 16, "-010" is octal and gives -8, and " 300us" gives 300.
        EXPECT_EQ(start({ setVariable("n", 12.7), executeMotion("n", "0x10") }).result(), "successful");
        EXPECT_EQ(run(executeMotion("-010", " 300us")), "successful");
        EXPECT_THAT(stepperLog(), ElementsAre("prepare 12 16", "execute", "prepare -8 300", "execute"));
        EXPECT_EQ(mStepper.startups, 2) << "once by each command";
        EXPECT_EQ(mStepper.enables, 2);

        // Unlike an undefined polling period of the permanent input commands, an undefined name
        // here leaves a trace line and the motion runs with 0.
        EXPECT_EQ(run(executeMotion("abc", "def")), "successful") << "goes on with 0";
        EXPECT_THAT(stepperLog(), ElementsAre("prepare 0 0", "execute"));
        EXPECT_THAT(linesWith("-Variable"),
            ElementsAre("2 CCmdIOPStepperExecuteMotion: Steps-Variable: abc not defined!",
                "2 CCmdIOPStepperExecuteMotion: MaxTimeUs-Variable: def not defined!"));
    }

    TEST_F(StepperCmdTest, MotionsThatDoNotStartFailWithTheirTexts)
    {
        mStepper.prepareOk = false;
        EXPECT_EQ(run(executeMotion("5")), "failed");
        EXPECT_EQ(run(moveToSensor("5")), "failed");
        mStepper.prepareOk = true;
        mStepper.executeOk = false;
        EXPECT_EQ(run(executeMotion("5")), "failed");
        EXPECT_EQ(run(moveToSensor("5")), "failed");
        // Five commands fail, but the list below has four lines, because the plain move fails
        // without tracing.
        EXPECT_EQ(run(move(4, true, "")), "failed") << "no text";
        EXPECT_THAT(linesWith(" for Stepper "),
            ElementsAre("2 CCmdIOPStepperExecuteMotion: doPrepareMotion for Stepper st failed",
                "2 CCmdIOPStepperMoveToSensor: doPrepareMotion for Stepper st failed",
                "2 CCmdIOPStepperExecuteMotion: doExecuteMotion for Stepper st failed",
                "2 CCmdIOPStepperMoveToSensor: doExecuteMotion for Stepper st failed"));

        // The point "in" exists but is an input, so finding the name is not enough: the point must
        // also be a stepper.
        const std::string other = element(
            "CCmdIOPStepperExecuteMotion", text("StepperName", "in") + text("Steps", "1") + text("MaxTimeUs", "1"));
        EXPECT_EQ(run(other), "failed");
        EXPECT_THAT(linesWith("Invalid Stepper"), ElementsAre("2 CCmdIOPStepperExecuteMotion: Invalid Stepper in"));
    }

    TEST_F(StepperCmdTest, AMoveGoesByQuarterStepsToAnEdgeAndClearsTheReferenceSensor)
    {
        // A backward move is prepared with a negative count, so 400 with Forward off becomes -400.
        // The edges reach the stepper as 1, 2 and 3; the names are compared exactly, so
        // "bothedges" counts as no edge and gives 0, though the named input is still passed along.
        struct CCase {
            std::int32_t quarterSteps;
            bool forward;
            const char* edge;
            const char* prepared;
            const char* moved;
        } const cases[] = {
            { 400, false, "PositiveEdge", "prepare -400 0", "move 1 input" },
            { 400, true, "NegativeEdge", "prepare 400 0", "move 2 input" },
            { 7, true, "BothEdges", "prepare 7 0", "move 3 input" },
            { 7, true, "bothedges", "prepare 7 0", "move 0 input" },
            // The script's most negative count has no negation: the largest one goes.
            { INT32_MIN, false, "", "prepare 2147483647 0", "move 0 input" },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.edge);
            EXPECT_EQ(run(move(c.quarterSteps, c.forward, c.edge)), "successful");
            // The reference sensor is cleared after the move is given to the stepper, and the
            // order in the log is part of the check.
            EXPECT_THAT(stepperLog(), ElementsAre(c.prepared, c.moved, "reference 0 none"));
        }
        EXPECT_EQ(mInput.startups + mInput.enables, 0) << "the end input is not started";
        // No edge and no input is a valid pair: the move simply runs its steps. An edge without an
        // input is refused, as a later test shows.
        EXPECT_EQ(run(move(1, true, "", "")), "successful");
        EXPECT_THAT(stepperLog(), ElementsAre("prepare 1 0", "move 0 none", "reference 0 none"));
    }

    TEST_F(StepperCmdTest, MotionsThatNeverEndTimeOut)
    {
        // From here on the fake accepts a motion but never reports its end by itself.
        mStepper.atOnce = false;
        // The time-outs belong to the commands and not to the script text: MaxTimeUs of 2000 does
        // not shorten the 5000 ms of executeMotion, and the move to the sensor gets twice as long.
        struct CCase {
            std::string command;
            std::int32_t timeoutMs;
            const char* line;
        } const cases[] = {
            { executeMotion("5"), 5000, "2 CCmdIOPStepperExecuteMotion: Stepper: st reached timeout!" },
            { move(5, true, ""), 5000, "2 CCmdIOPStepperMove: Stepper: st reached timeout!" },
            { moveToSensor("5"), 10000, "2 CCmdIOPStepperMoveToSensor: Stepper: st reached timeout!" },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.line);
            // Without clearing, the lines of the earlier cases could show up among those of the
            // current one.
            clearLines();
            CMDITest::CScriptRun& motion = start({ c.command });
            // The two steps enclose the limit: for 5000 ms the command must still run at 4980 and
            // have failed at 5010.
            advance(c.timeoutMs - 20);
            EXPECT_EQ(motion.result(), "");
            advance(30);
            EXPECT_EQ(motion.result(), "failed");
            EXPECT_THAT(linesWith("reached timeout"), ElementsAre(c.line));
            mSessions->on([this] { mStepper.finish(); });
            EXPECT_EQ(motion.result(), "failed") << "a late report changes nothing";
        }
        // Only the plain move behaves like this; the other two motion commands fail at once when
        // the preparation is refused.
        mStepper.prepareOk = false;
        CMDITest::CScriptRun& refused = start({ move(5, true, "") });
        EXPECT_EQ(refused.result(), "") << "a refused preparation ends by the timeout";
        advance(5010);
        EXPECT_EQ(refused.result(), "failed");
    }

    // The emulated stepper takes an edge without its input as a program
    // error: a script that names no input (or an unknown one) is refused.
    TEST_F(StepperCmdTest, AnEdgeWithoutItsInputIsRefusedBeforeTheStepperMoves)
    {
        // The input is resolved before the first call to the stepper, so a refused command leaves
        // the log empty and no prepared motion behind.
        EXPECT_EQ(run(move(4, true, "PositiveEdge", "")), "failed");
        EXPECT_EQ(run(moveToSensor("5", "nowhere")), "failed");
        EXPECT_THAT(stepperLog(), IsEmpty());
        EXPECT_THAT(linesWith("Invalid DigitalInput"),
            ElementsAre("2 CCmdIOPStepperMove: Invalid DigitalInput ",
                "2 CCmdIOPStepperMoveToSensor: Invalid DigitalInput nowhere"));
    }

    TEST_F(StepperCmdTest, AMoveToTheSensorReportsTheStepsCounted)
    {
        // A negative count must reach the variable with its sign.
        mStepper.stepsCounted = -37;
        CMDITest::CScriptRun& moved = start({ moveToSensor("0x20") });
        EXPECT_EQ(moved.result(), "successful");
        EXPECT_EQ(moved.variable("left"), -37.0);
        EXPECT_THAT(stepperLog(), ElementsAre("prepare 32 0", "move 1 input"));
        // This command starts and enables its end input, in contrast to the plain move, which
        // leaves both to others.
        EXPECT_EQ(mInput.startups, 1);
        EXPECT_EQ(mInput.enables, 1);
    }

    TEST_F(StepperCmdTest, AReportAfterTheScriptEndedReachesNothing)
    {
        mStepper.atOnce = false;
        for (const std::string& command : { executeMotion("5"), moveToSensor("5") }) {
            CMDITest::CScriptRun& motion = start({ command });
            // The script is stopped while the motion is still open, so the report that follows has
            // no command to go to.
            mSessions->stop(motion);
            // The command and its receiver are gone; the stepper still holds
            // the callback it was given.
            mSessions->on([this] { mStepper.finish(); });
            // The fake is reset by hand, so that the next motion starts with no callback left from
            // the stopped one.
            mStepper.interrupt = nullptr;
            mStepper.motionDone = nullptr;
        }
        // A complete motion at the end shows that the late reports have not upset the session or
        // the stepper.
        CMDITest::CScriptRun& again = start({ executeMotion("5") });
        mSessions->on([this] { mStepper.finish(); });
        EXPECT_EQ(again.result(), "successful");
    }

    TEST_F(StepperCmdTest, AStrategyComesFromItsFileByName)
    {
        {
            // The inner block destroys both the tree and the output before the command runs, so
            // the strategy found later can come only from the file.
            CStepperRampStrategyRoot root;
            root.addChild(simpleRamp({ 900, 600 }, "Fast"));
            SERI::CTextFileOutput output("ramps.xml");
            output.streamObject(root);
        }
        EXPECT_EQ(run(strategy("ramps.xml", "Fast")), "successful");
        EXPECT_THAT(stepperLog(), ElementsAre("strategy Fast"));
        // The next line dereferences the strategy, so a missing one has to end the test here.
        ASSERT_TRUE(mStepper.strategy);
        EXPECT_EQ(mStepper.strategy->getStrategyName(), "Fast") << "kept alive by the stepper's reference";

        // Names are compared with their case, so "fast" does not find "Fast". A wrong name and a
        // missing file fail with different texts, and neither reaches the stepper.
        EXPECT_EQ(run(strategy("ramps.xml", "fast")), "failed");
        EXPECT_EQ(run(strategy("missing.xml", "Fast")), "failed");
        EXPECT_THAT(stepperLog(), IsEmpty()) << "the strategy stays";
        EXPECT_THAT(linesWith("Invalid Stepper"),
            ElementsAre("2 CCmdIOPStepperSetMotionStrategy: Invalid Stepper Strategy fast",
                "2 CCmdIOPStepperSetMotionStrategy: Invalid Stepper StrategyFile missing.xml"));
    }

} // namespace
} // namespace IOPI::test
