/*
 * Runs scripts with the two permanent input commands against a fake input and a fake position, and
 * checks the script variable v, the number of reads, the interrupt callback and the traced texts.
 * The fixture registers the fakes as "in" and "pos", mirror and tie build the command text, and
 * start puts it into a script. The clock moves by advance, so polls and the script's end happen at
 * exact times.
 */
#include "io/iopi/ccmdiopinputtovariablepermanently.h"

#include "io/iopi/iopicmdhelpers.h"
#include "io/testing/iopicmdtestsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace IOPI::test {
namespace {

    using ::testing::ElementsAre;

    class PermanentTieTest : public IopCmdTest {
    protected:
        void SetUp() override
        {
            IopCmdTest::SetUp();
            add("in", &mInput);
            add("pos", &mPosition);
        }
        // The period is passed as text, since it may be a number such as "250" or the name of a
        // script variable such as "p".
        static std::string mirror(const std::string& point, const std::string& polling)
        {
            return element("CCmdIOPInputToVariablePermanently",
                text("Name", point) + text("Variable", "v") + text("PollingTimeMs", polling));
        }
        static std::string tie(
            const std::string& point, const std::string& polling, double initial, double min, double max)
        {
            return element("CCmdIOPInputTiesVariablePermanently",
                text("Name", point) + text("Variable", "v") + text("PollingTimeMs", polling)
                    + value("InitialValue", number(initial)) + value("RangeMin", number(min))
                    + value("RangeMax", number(max)));
        }
        // A change of the input, from the input's own thread.
        void change(std::int32_t value)
        {
            onThread([this, value] { mInput.change(value); });
            // The change comes from another thread, so the tests may look at the variable only
            // after this wait.
            oxf::test::settle();
        }

        CFakeInput mInput;
        CFakePosition mPosition;
    };

    TEST_F(PermanentTieTest, PeriodsAreIntegersInTheCLibrarysNotation)
    {
        // The notation follows strtol with base 0: "010" is octal and gives 8, " -1ms" skips the
        // blank and stops at the m, and a number beyond 32 bits ends at 2147483647. Text without
        // digits is reported as not parsed, which lets the commands take it for a variable's name.
        struct CCase {
            const char* text;
            bool parsed;
            std::int32_t value;
        } const cases[] = {
            { "250", true, 250 },
            { "010", true, 8 },
            { "0x10", true, 16 },
            { " -1ms", true, -1 },
            { "99999999999", true, 2147483647 },
            { "abc", false, 0 },
            { "", false, 0 },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.text);
            std::int32_t value = 0;
            EXPECT_EQ(parseInteger(c.text, value), c.parsed);
            EXPECT_EQ(value, c.value);
        }
    }

    TEST_F(PermanentTieTest, TheMirrorPollsAtItsPeriodWhileTheScriptRuns)
    {
        mInput.value = 3;
        CMDITest::CScriptRun& polled = start({ mirror("in", "250"), wait(1000) });
        EXPECT_EQ(polled.variable("v"), 3.0);
        // The first read belongs to the start of the command and does not wait for a period.
        EXPECT_EQ(mInput.reads, 1);
        mInput.value = -1;
        advance(250);
        EXPECT_EQ(mInput.reads, 2);
        EXPECT_EQ(polled.variable("v"), 4294967295.0) << "the 32 bits taken unsigned";
        // Two more periods of 250 ms bring the count from 2 to 4 at 750 ms.
        advance(500);
        EXPECT_EQ(mInput.reads, 4);
        advance(300);
        EXPECT_EQ(polled.result(), "successful");
        // The count is taken after the end at 1000 ms instead of being fixed, because a poll falls
        // due at that same moment.
        const int ended = mInput.reads;
        advance(1000);
        EXPECT_EQ(mInput.reads, ended) << "the script's end stops the tie";
    }

    TEST_F(PermanentTieTest, APeriodVariableMovesTheMirrorBetweenInterruptsStopAndPolling)
    {
        // The command reads p again while it runs: -1 asks for interrupts, 0 for no updates and
        // 100 for polling. Each wait leaves time to check one mode.
        CMDITest::CScriptRun& tied = start({ setVariable("p", -1), mirror("in", "p"), wait(100), setVariable("p", 0),
            wait(100), setVariable("p", 100), wait(1000) });
        ASSERT_NE(mInput.interrupt.load(), nullptr);
        change(5);
        EXPECT_EQ(tied.variable("v"), 5.0);
        advance(100);
        EXPECT_EQ(mInput.interrupt.load(), nullptr) << "0 stops every update";
        change(6);
        EXPECT_EQ(tied.variable("v"), 5.0);
        advance(100);
        // The comparison is relative, so it does not depend on the reads made by the mode changes
        // before it.
        const int reads = mInput.reads;
        advance(100);
        EXPECT_EQ(mInput.reads, reads + 1) << "100 polls every 100 ms";
        EXPECT_EQ(tied.variable("v"), 6.0);
        EXPECT_EQ(mInput.interrupt.load(), nullptr);
    }

    TEST_F(PermanentTieTest, InterruptModeNeedsADigitalInputThatTakesTheCallback)
    {
        mInput.interruptsOk = false;
        CMDITest::CScriptRun& refused = start({ mirror("in", "-1"), wait(100) });
        EXPECT_EQ(refused.result(), "") << "still successful, without updates";
        EXPECT_EQ(mInput.interrupt.load(), nullptr);
        advance(100);
        EXPECT_EQ(refused.result(), "successful");

        // A position offers no interrupt here, yet v gets 9 from the read at the start.
        mPosition.position = 9;
        CMDITest::CScriptRun& position = start({ mirror("pos", "-1") });
        EXPECT_EQ(position.result(), "successful");
        EXPECT_EQ(position.variable("v"), 9.0);
    }

    TEST_F(PermanentTieTest, AFailedTieFailsAgainWhenRetried)
    {
        CMDITest::CScriptRun& missing = start({ mirror("nope", "100") });
        EXPECT_EQ(missing.result(), "failed");
        mSessions->again(missing);
        EXPECT_EQ(missing.result(), "failed") << "it reads again";
        EXPECT_THAT(linesWith("Invalid IOP-Input"),
            ElementsAre("3 CCmdIOPInputToVariablePermanently: Invalid IOP-Input nope or failed to read",
                "3 CCmdIOPInputToVariablePermanently: Invalid IOP-Input nope or failed to read"));

        // "xyz" is neither a number nor a defined variable, and both commands must fail on it.
        EXPECT_EQ(run(mirror("in", "xyz")), "failed");
        EXPECT_EQ(run(tie("in", "xyz", 0, 0, 10)), "failed");
        EXPECT_THAT(linesWith("PollingTimeMs-Variable"),
            ElementsAre("3 CCmdIOPInputToVariablePermanently: PollingTimeMs-Variable: xyz not defined!",
                "3 CCmdIOPInputTiesVariablePermanently: PollingTimeMs-Variable: xyz not defined!"));
    }

    TEST_F(PermanentTieTest, AMachinePositionAccumulatesTheShorterWayRound)
    {
        // The sums fit a circle of 144 positions: 140 to 4 is -136 directly and 8 across zero.
        // Exactly half a circle, 72, stays positive, while 73 becomes 73 - 144 = -71.
        struct CCase {
            std::int32_t from, to;
            double sum;
        } const cases[] = { { 140, 4, 8 }, { 4, 140, -8 }, { 0, 72, 72 }, { 0, 73, -71 }, { 5, 5, 0 } };
        for (const CCase& c : cases) {
            SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
            mPosition.position = c.from;
            // The range is wide enough never to clamp. The first read only fixes the starting
            // position, and the single poll at 100 ms of each wait adds the difference.
            CMDITest::CScriptRun& tied = start({ tie("pos", "100", 0, -1000, 1000), wait(150) });
            EXPECT_EQ(tied.variable("v"), 0.0);
            mPosition.position = c.to;
            advance(150);
            EXPECT_EQ(tied.variable("v"), c.sum);
        }
    }

    TEST_F(PermanentTieTest, TheSumIsClampedAndKeptAcrossACancel)
    {
        mInput.value = 0;
        // The sum starts at 9 and may move from 0 to 10. The wait of 450 ms has room for four
        // polls, one for each change below.
        const std::string clamped = tie("in", "100", 9, 0, 10);
        CMDITest::CScriptRun& tied = start({ clamped, wait(450) });
        EXPECT_EQ(mInput.lastFilterCount, 0u) << "a digital input";
        EXPECT_EQ(tied.variable("v"), 9.0);
        mInput.value = 1;
        advance(100);
        EXPECT_EQ(tied.variable("v"), 10.0);
        mInput.value = 2;
        advance(100);
        EXPECT_EQ(tied.variable("v"), 10.0);
        // The step to 2 would give 11 and is cut to 10. The excess is forgotten, so the next step
        // down gives 9 and not 10.
        mInput.value = 1;
        advance(100);
        EXPECT_EQ(tied.variable("v"), 9.0);
        mInput.value = 0;
        advance(100);
        EXPECT_EQ(tied.variable("v"), 8.0);
        advance(100);
        EXPECT_EQ(tied.result(), "successful");

        mSessions->again(tied);
        EXPECT_EQ(tied.variable("v"), 8.0) << "continued from the sum, not the loaded value";
        mInput.value = 1;
        advance(100);
        EXPECT_EQ(tied.variable("v"), 9.0);
    }

} // namespace
} // namespace IOPI::test
