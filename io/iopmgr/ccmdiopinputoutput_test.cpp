/*
 * Runs the input and output commands in short scripts against fake points, then checks the
 * script's result, its variables, what reached the fakes and the trace lines. SetUp registers the
 * fakes under the names the scripts use, and small helpers build the command elements. Timed
 * commands are started first and then moved on with advance, so an empty result means the script
 * is still running. The number leading an expected trace line is its level.
 */
#include "io/iopi/ccmdiopinputoutput.h"

#include "io/testing/iopicmdtestsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace IOPI::test {
namespace {

    using ::testing::ElementsAre;
    using ::testing::IsEmpty;

    class InputOutputCmdTest : public IopCmdTest {
    protected:
        void SetUp() override
        {
            IopCmdTest::SetUp();
            add("in", &mInput);
            add("analog", &mAnalog);
            add("out", &mOutput);
            add("pos", &mPosition);
        }
        // Also serves the commands that go from a variable to an output, since they take the same
        // two attributes.
        static std::string toVariable(const char* type, const std::string& point, const std::string& variable = "v")
        {
            return element(type, text("Name", point) + text("Variable", variable));
        }
        static std::string checkValue(std::int32_t timeoutMs, std::int32_t expected, std::int32_t pollingMs)
        {
            return element("CCmdIOPDigitalInputCheckValue",
                value("TimeoutMs", std::to_string(timeoutMs)) + text("Name", "in")
                    + value("Value", std::to_string(expected)) + value("PollingTimeMs", std::to_string(pollingMs)));
        }

        CFakeInput mInput;
        CFakeAnalogInput mAnalog;
        CFakeOutput mOutput;
        CFakePosition mPosition;
    };

    TEST_F(InputOutputCmdTest, InputsAreReadIntoVariables)
    {
        // Three different values, one of them negative, show that a command reads its own point
        // and keeps the sign.
        mInput.value = 1;
        mAnalog.value = -5;
        mPosition.position = 71;
        struct CCase {
            const char* type;
            const char* point;
            double value;
        } const cases[] = {
            { "CCmdIOPAnalogInputToVariable", "analog", -5.0 },
            { "CCmdIOPDigitalInputToVariable", "in", 1.0 },
            { "CCmdIOPMachinePositionToVariable", "pos", 71.0 },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.type);
            CMDITest::CScriptRun& read = start({ toVariable(c.type, c.point) });
            EXPECT_EQ(read.result(), "successful");
            EXPECT_EQ(read.variable("v"), c.value);
        }
        EXPECT_EQ(mAnalog.lastFilterCount, 1u);
        // The command itself starts and enables the analog input, once each, before it reads.
        EXPECT_EQ(mAnalog.startups, 1);
        EXPECT_EQ(mAnalog.enables, 1);
    }

    TEST_F(InputOutputCmdTest, AMissingPointOrOneOfAnotherKindOrAFailedReadFailsWithItsText)
    {
        // These refusals matter just for the cases whose point is of the right kind; the others
        // fail earlier, on the name or the kind.
        mInput.readOk = false;
        mPosition.readOk = false;
        struct CCase {
            const char* type;
            const char* point;
            const char* line;
        } const cases[] = {
            { "CCmdIOPAnalogInputToVariable", "nope", "3 CCmdIOPAnalogInputToVariable: Invalid AnalogInput nope" },
            { "CCmdIOPAnalogInputToVariable", "out", "3 CCmdIOPAnalogInputToVariable: Invalid AnalogInput out" },
            { "CCmdIOPDigitalInputToVariable", "analog",
                "3 CCmdIOPDigitalInputToVariable: Invalid DigitalInput analog" },
            { "CCmdIOPDigitalInputToVariable", "in",
                "3 CCmdIOPDigitalInputToVariable: Cant read from DigitalInput in" },
            { "CCmdIOPMachinePositionToVariable", "in",
                "3 CCmdIOPMachinePositionToVariable: Invalid MachinePosition in" },
            { "CCmdIOPMachinePositionToVariable", "pos",
                "3 CCmdIOPMachinePositionToVariable: Cant read from MachinePosition pos" },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.line);
            // Without this, lines of an earlier case could match and break the comparison with a
            // single line.
            clearLines();
            CMDITest::CScriptRun& read = start({ toVariable(c.type, c.point) });
            EXPECT_EQ(read.result(), "failed");
            EXPECT_FALSE(read.hasVariable("v"));
            // The search text leaves out the level and the blank after it, while the comparison
            // takes the whole line, so a wrong level fails here too.
            EXPECT_THAT(linesWith(std::string(c.line).substr(2)), ElementsAre(c.line));
        }
    }

    TEST_F(InputOutputCmdTest, OutputsTakeFixedValuesAndVariablesTruncatedTowardZero)
    {
        EXPECT_EQ(
            run(element("CCmdIOPDigitalOutputSetValue", text("Name", "out") + value("Value", "1"))), "successful");
        EXPECT_EQ(
            run(element("CCmdIOPAnalogOutputSetValue", text("Name", "out") + value("Value", "-7"))), "successful");
        // The negative value tells truncation from rounding down: -2.9 must give -2, not -3. Each
        // value goes to the analog command first and then to the digital one, hence the pairs at
        // the end of the expected list.
        for (double v : { 2.9, -2.9 }) {
            EXPECT_EQ(start({ setVariable("x", v), toVariable("CCmdIOPVariableToAnalogOutput", "out", "x") }).result(),
                "successful");
            EXPECT_EQ(start({ setVariable("x", v), toVariable("CCmdIOPVariableToDigitalOutput", "out", "x") }).result(),
                "successful");
        }
        EXPECT_THAT(mOutput.values, ElementsAre(1, -7, 2, 2, -2, -2));
    }

    TEST_F(InputOutputCmdTest, OutputFailuresTraceAtTheirLevels)
    {
        EXPECT_EQ(run(toVariable("CCmdIOPVariableToDigitalOutput", "out", "missing")), "failed");
        EXPECT_THAT(linesWith("Context contains"),
            ElementsAre("2 CCmdIOPVariableToDigitalOutput: Context contains no variable: missing"));
        // The script sets no variable x either, but the expected line names the point, which is of
        // the wrong kind.
        EXPECT_EQ(run(toVariable("CCmdIOPVariableToAnalogOutput", "in", "x")), "failed");
        EXPECT_THAT(
            linesWith("Invalid AnalogOutput"), ElementsAre("2 CCmdIOPVariableToAnalogOutput: Invalid AnalogOutput in"));
        EXPECT_TRUE(mOutput.values.empty()) << "nothing set";

        // From here the point is found and the fake refuses the value. The levels differ by
        // command: the fixed analog value traces at 3, the two digital commands at 2.
        mOutput.setOk = false;
        EXPECT_EQ(run(element("CCmdIOPDigitalOutputSetValue", text("Name", "out") + value("Value", "1"))), "failed");
        EXPECT_EQ(run(element("CCmdIOPAnalogOutputSetValue", text("Name", "out") + value("Value", "1"))), "failed");
        EXPECT_EQ(start({ setVariable("x", 3), toVariable("CCmdIOPVariableToDigitalOutput", "out", "x") }).result(),
            "failed");
        EXPECT_THAT(linesWith("Value could not be set"),
            ElementsAre("2 CCmdIOPDigitalOutputSetValue: Value could not be set on DigitalOutput out",
                "3 CCmdIOPAnalogOutputSetValue: Value could not be set on AnalogOutput out",
                "2 CCmdIOPVariableToDigitalOutput: Value could not be set on DigitalOutput out"));
    }

    TEST_F(InputOutputCmdTest, CheckValuePollsUntilItsTimeoutHasPassed)
    {
        // The first read comes at the start, the next ones at 300, 600 and 900 ms, all within the
        // timeout of 1000.
        CMDITest::CScriptRun& check = start({ checkValue(1000, 1, 300) });
        EXPECT_EQ(mInput.reads, 1);
        for (int read = 2; read <= 4; ++read) {
            advance(300);
            EXPECT_EQ(mInput.reads, read);
            EXPECT_EQ(check.result(), "");
        }
        // The timeout falls between two polls and is noticed at the next one, so the script fails
        // at 1200 ms and not at 1000.
        advance(300);
        EXPECT_EQ(mInput.reads, 5) << "the read at 1200 ms";
        EXPECT_EQ(check.result(), "failed");
        // A finished check must leave no poll behind, so the count of reads stays at 5.
        advance(1000);
        EXPECT_EQ(mInput.reads, 5);
    }

    TEST_F(InputOutputCmdTest, CheckValueWithoutTimeoutReadsOnceAndANegativeOneWaitsForTheValue)
    {
        EXPECT_EQ(run(checkValue(0, 1, 300)), "failed");
        EXPECT_EQ(mInput.reads, 1);

        // With a timeout of -1 the check is still waiting after 10000 ms and succeeds at the first
        // poll after the value changes.
        CMDITest::CScriptRun& check = start({ checkValue(-1, 1, 100) });
        advance(10000);
        EXPECT_EQ(check.result(), "");
        mInput.value = 1;
        advance(100);
        EXPECT_EQ(check.result(), "successful");

        // The input still holds 1 from above, so the first read settles it and the period of 0
        // does not matter.
        EXPECT_EQ(run(checkValue(100, 1, 0)), "successful") << "the value is there";
        mInput.value = 0;
        // With the value absent, a period of 0 must end in failure without any advance of time,
        // and without an assertion.
        EXPECT_EQ(run(checkValue(100, 1, 0)), "failed") << "no polling period";
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(InputOutputCmdTest, ExistsAnswersForThePointsAtPreparation)
    {
        EXPECT_EQ(run(element("CCmdIOPInputOrOutputPointExists", text("Name", "out"))), "successful");
        EXPECT_EQ(run(element("CCmdIOPInputOrOutputPointExists", text("Name", "later"))), "failed");
        // The point is added while the script waits, before the check is executed. It still fails,
        // because the answer was fixed when the script was prepared.
        CMDITest::CScriptRun& late
            = start({ wait(100), element("CCmdIOPInputOrOutputPointExists", text("Name", "later")) });
        CFakeOutput later;
        add("later", &later);
        advance(100);
        EXPECT_EQ(late.result(), "failed");
    }

    TEST_F(InputOutputCmdTest, RangesAreReadFromNumericPointsWithoutStartingThem)
    {
        CMDITest::CScriptRun& ranges = start({ element("CCmdIOPRangesToVariables",
            text("Name", "out") + text("VariableMinRange", "lo") + text("VariableMaxRange", "hi")) });
        EXPECT_EQ(ranges.result(), "successful");
        EXPECT_EQ(ranges.variable("lo"), -100.0);
        EXPECT_EQ(ranges.variable("hi"), 100.0);
        // Reading a range must not touch the hardware state, so neither a start nor an enable is
        // counted.
        EXPECT_EQ(mOutput.startups + mOutput.enables, 0);

        // This point exists but has no numeric range, so the command fails on its kind.
        EXPECT_EQ(run(element("CCmdIOPRangesToVariables",
                      text("Name", "pos") + text("VariableMinRange", "lo") + text("VariableMaxRange", "hi"))),
            "failed");
        EXPECT_THAT(linesWith("numeric"), ElementsAre("3 CCmdIOPRangesToVariables: Invalid numeric IOPoint pos"));
    }

    TEST_F(InputOutputCmdTest, TheExtendedReadStartsEnablesAndDisablesAsTheScriptSays)
    {
        mInput.value = 1;
        // The arguments go enable, startup, disable, which is not the order in the test's name.
        auto ex = [](bool enable, bool startup, bool disable) {
            return element("CCmdIOPDigitalInputToVariableEx",
                text("Name", "in") + text("Variable", "v") + value("Enable", enable ? "1" : "0")
                    + value("Startup", startup ? "1" : "0") + value("Disable", disable ? "1" : "0"));
        };
        // Disable alone: the read works on a point that was neither started nor enabled, and one
        // disable follows.
        CMDITest::CScriptRun& plain = start({ ex(false, false, true) });
        EXPECT_EQ(plain.result(), "successful");
        EXPECT_EQ(plain.variable("v"), 1.0);
        EXPECT_EQ(mInput.startups + mInput.enables, 0);
        EXPECT_EQ(mInput.disables, 1) << "the script's end cancels it";

        EXPECT_EQ(run(ex(true, true, false)), "successful");
        EXPECT_EQ(mInput.startups, 1);
        EXPECT_EQ(mInput.enables, 1);
        // Still the one from the first script: with Disable off, the point stays enabled after the
        // script ends.
        EXPECT_EQ(mInput.disables, 1);
    }

} // namespace
} // namespace IOPI::test
