/*
 * Pins down the exact commands the processor yields for small combinations. Each test first sets
 * its parameters and builds a tree, then calls setCombination, process and rewind in that order,
 * and after that pulls commands one by one from the shared mProcessor. The commands become text
 * lines with three decimals that are compared with a fixed list; one test counts them instead. In
 * the fixed lines x is the position before the stitch and y the side step, so x plus y gives the x
 * of the next line.
 */
#include "usp/testing/cprocessortest.h"

#include "parameters/pari/paramids.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace USP::test {
namespace {

    // The commands the compiler hands the sewing controller for small
    // combinations, one line each; a change in any of them is a change of the
    // compiler's output.
    class CGoldenCommandTest : public CProcessorTest {
    protected:
        static std::string line(const CCommand& c)
        {
            // snprintf cuts a longer text at 159 characters, so a field added to the format has to
            // fit. Three decimals hide rounding noise: a feed of 2.5 / 3 prints as 0.833.
            char text[160];
            // + 0.0 writes a negative zero as 0.
            std::snprintf(text, sizeof text, "%s x=%.3f y=%.3f ffx=%.3f ffy=%.3f%s%s%s", c.getTypeName(),
                c.getMyX() + 0.0, c.getMyY() + 0.0, c.getMyFFX() + 0.0, c.getMyFFY() + 0.0,
                c.getBreakFlag() ? " break" : "", c.isPartial() ? " partial" : "",
                c.isForceStitchInStitch() ? " force" : "");
            return text;
        }
        // Asks for at most count commands. A null command at a pattern's end is recorded as a line
        // and uses up one of the count; another null ends the list early, so a result shorter than
        // count means that the commands ran out.
        std::vector<std::string> sew(std::int32_t count)
        {
            std::vector<std::string> out;
            for (std::int32_t i = 0; i < count; ++i) {
                RcCommandPtr c = mProcessor->getNextCommand(false);
                if (!c && mProcessor->getIterator().patternEnded()) {
                    out.push_back("pattern end");
                    continue;
                }
                if (!c)
                    break;
                out.push_back(line(*c));
            }
            return out;
        }
        // Two patterns of one segment each: a skip start, a stitch of the given
        // cross feed, a stitch back and the closing stop skip.
        void twoPatterns(double crossFeed)
        {
            // The side steps 0, 0.5, -0.5 and 0 add up to 0, so each pattern ends at the x where
            // it began and the next one can start without a sideways jump.
            m_tree = RcTestElementPtr(new CTestElement(1, "C"));
            for (int p = 0; p < 2; ++p) {
                CTestElement* segment = m_tree->addPattern("P")->addSegment("S");
                segment->addAction(0.0, 0.0);
                segment->addAction(0.5, 2.0, crossFeed);
                segment->addAction(-0.5, 1.0);
                segment->addAction(0.0, 1.0);
            }
            // A failed ASSERT leaves this helper but not the calling test, which then goes on to
            // sew and compare. ASSERT also needs a function that returns void.
            ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
            ASSERT_TRUE(mProcessor->process(0));
            ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        }
        static void expectLines(const std::vector<std::string>& actual, const std::vector<std::string>& golden)
        {
            // EXPECT_EQ lets the test go on after a mismatch, so the actual lines are still
            // printed below, quoted and indented like the entries of a golden list.
            EXPECT_EQ(actual, golden);
            if (actual != golden) {
                for (const std::string& l : actual)
                    std::printf("        \"%s\",\n", l.c_str());
            }
        }
    };

    // The 14 lines are one start command, three rounds of four stitches and the first stitch of a
    // fourth round. The side steps 1, -2, 1.5 and -0.5 lead back to x = 0, where the next round
    // begins.
    TEST_F(CGoldenCommandTest, OnePatternSewnTwice)
    {
        setUpWith({});
        makeTree({ { 0.0, 0.0 }, { 1.0, 2.0 }, { -2.0, 2.0 }, { 1.5, 2.5 }, { 0.0, 1.0 } });
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        // The concatenation stitch starts the pattern; sewn again, it goes on
        // from its first stitch.
        expectLines(sew(14),
            {
                "eSewDualLayered x=0.000 y=0.000 ffx=0.000 ffy=0.000 force",
                "eSewDualLayered x=0.000 y=1.000 ffx=0.000 ffy=2.000",
                "eSewDualLayered x=1.000 y=-2.000 ffx=0.000 ffy=2.000",
                "eSewDualLayered x=-1.000 y=1.500 ffx=0.000 ffy=2.500",
                "eSewDualLayered x=0.500 y=-0.500 ffx=0.000 ffy=1.000",
                "eSewDualLayered x=0.000 y=1.000 ffx=0.000 ffy=2.000",
                "eSewDualLayered x=1.000 y=-2.000 ffx=0.000 ffy=2.000",
                "eSewDualLayered x=-1.000 y=1.500 ffx=0.000 ffy=2.500",
                "eSewDualLayered x=0.500 y=-0.500 ffx=0.000 ffy=1.000",
                "eSewDualLayered x=0.000 y=1.000 ffx=0.000 ffy=2.000",
                "eSewDualLayered x=1.000 y=-2.000 ffx=0.000 ffy=2.000",
                "eSewDualLayered x=-1.000 y=1.500 ffx=0.000 ffy=2.500",
                "eSewDualLayered x=0.500 y=-0.500 ffx=0.000 ffy=1.000",
                "eSewDualLayered x=0.000 y=1.000 ffx=0.000 ffy=2.000",
            });
    }

    // The cross feed of 2.5 is sewn as three parts of 0.833. The first part carries the whole feed
    // of 2.000, and the last is the sewn one that makes the side step of 0.500. A round thus has 3
    // + 1 + 1 = 5 lines, and 1 + 5 + 5 + 1 gives the 12 commands asked for.
    TEST_F(CGoldenCommandTest, LongFeedsAreSplitAndThePatternRestartsBeforeTheNext)
    {
        setUpWith({});
        twoPatterns(2.5);
        expectLines(sew(12),
            {
                "eSewDualLayered x=0.000 y=0.000 ffx=0.000 ffy=0.000 force",
                "eMoveDualLayered x=0.000 y=0.000 ffx=0.833 ffy=2.000 partial force",
                "eMoveDualLayered x=0.000 y=0.000 ffx=0.833 ffy=0.000 partial force",
                "eSewDualLayered x=0.000 y=0.500 ffx=0.833 ffy=0.000 force",
                "eSewDualLayered x=0.500 y=-0.500 ffx=0.000 ffy=1.000",
                "eSewDualLayered x=0.000 y=0.000 ffx=0.000 ffy=1.000",
                "eMoveDualLayered x=0.000 y=0.000 ffx=0.833 ffy=2.000 partial force",
                "eMoveDualLayered x=0.000 y=0.000 ffx=0.833 ffy=0.000 partial force",
                "eSewDualLayered x=0.000 y=0.500 ffx=0.833 ffy=0.000 force",
                "eSewDualLayered x=0.500 y=-0.500 ffx=0.000 ffy=1.000",
                "eSewDualLayered x=0.000 y=0.000 ffx=0.000 ffy=1.000",
                "eMoveDualLayered x=0.000 y=0.000 ffx=0.833 ffy=2.000 partial force",
            });
    }

    TEST_F(CGoldenCommandTest, TheCombinationsEndGivesNoCommandRatherThanTheLastOneAgain)
    {
        setUpWith({ boolParameter(PARI::SEW_MODE_IS_COMBINATION, true) });
        makeTree({ { 0.0, 0.0 }, { 1.0, 2.0 }, { -1.0, 2.0 }, { 0.0, 1.0 } });
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        std::int32_t count = 0;
        // The limit of 50 stops the loop if the end is not reported, and the check for fewer than
        // 10 then fails instead of the test hanging.
        while (mProcessor->getNextCommand(false) && count < 50)
            ++count;
        EXPECT_LT(count, 10);
        // A further call after the end has to give no command as well.
        EXPECT_FALSE(mProcessor->getNextCommand(false));
    }

    // Of the 40 commands asked for, seven come: one start and three stitches for each pattern. The
    // list also shows that no line "pattern end" appears between the patterns or after them.
    TEST_F(CGoldenCommandTest, CombinedPatternsFollowEachOtherThroughTheConcatenationStitch)
    {
        setUpWith({ boolParameter(PARI::SEW_MODE_IS_COMBINATION, true) });
        twoPatterns(0.0);
        // Every feed of both patterns arrives: 2 + 1 + 1 each.
        expectLines(sew(40),
            {
                "eSewDualLayered x=0.000 y=0.000 ffx=0.000 ffy=0.000 force",
                "eSewDualLayered x=0.000 y=0.500 ffx=0.000 ffy=2.000",
                "eSewDualLayered x=0.500 y=-0.500 ffx=0.000 ffy=1.000",
                "eSewDualLayered x=0.000 y=0.000 ffx=0.000 ffy=1.000",
                "eSewDualLayered x=0.000 y=0.500 ffx=0.000 ffy=2.000",
                "eSewDualLayered x=0.500 y=-0.500 ffx=0.000 ffy=1.000",
                "eSewDualLayered x=0.000 y=0.000 ffx=0.000 ffy=1.000",
            });
    }

} // namespace
} // namespace USP::test
