/*
 * Checks how sideways movement is shared out between needle and feed on small trees given as
 * numbers. Each build triple is X, feed X and Y of one stitch; a test collects the actions, runs
 * one operation, then reads X, running X or feed back from the tree. Adjusting goes through the
 * editor, where an observer notes the commands, while rolling, limiting and normalising act on the
 * collected list directly. Most expected values are exact in binary, so plain equality holds for
 * them.
 */
#include "usp/usp/csidewaymotiongenerator.h"

#include "trace/tcsi/ctracearea.h"
#include "usp/testing/cedittreetest.h"
#include "usp/usp/usptrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace USP::test {
namespace {

    class CSideWayMotionTest : public CEditTreeTest {
    protected:
        // The actions of the editor's combination in sewing order.
        CElementVector actions()
        {
            CElementVector out(&factory);
            editor->getCombination()->collectActions(out);
            return out;
        }
        // Collects the actions anew on each call instead of using the test's own list, so an
        // expectation shows that a change reached the elements of the tree.
        std::vector<float> values(float (AElement::*get)() const)
        {
            std::vector<float> out;
            for (AElement* action : actions())
                out.push_back((action->*get)());
            return out;
        }

        // Has no editor: the operations called on it here change the actions without edit
        // commands.
        CSideWayMotionGenerator generator { nullptr };
    };

    // Position and feed are added per stitch: 1 + 2 = 3 and 0.5 - 1 = -0.5. The running X is then
    // 3 and 3 - 0.5 = 2.5.
    TEST_F(CSideWayMotionTest, RollingTheFeedIntoX)
    {
        build({ { { { 1, 2, 0 }, { 0.5F, -1, 0 } } } });
        CElementVector list = actions();
        EXPECT_TRUE(generator.rollFeedXIntoPositionX(list));
        EXPECT_EQ(values(&AElement::getX), (std::vector<float> { 3, -0.5F }));
        EXPECT_EQ(values(&AElement::getNpx), (std::vector<float> { 3, 2.5F }));
        EXPECT_EQ(values(&AElement::getFFX), (std::vector<float> { 0, 0 }));
    }

    class CNamesObserver : public IElementTreeEditorObserver {
    public:
        void onEditCommandApplied(const RcEditCommandPtr& command, std::int32_t context) override
        {
            seen.push_back(command->getName() + " " + std::to_string(context));
            // Only a command that carries the argument overwrites the value, so it survives
            // commands without it.
            if (command->hasArgument("NewPositionX"))
                newPositionX = command->getArgument("NewPositionX")->getDouble();
        }
        void onEditCommandUndone(const RcEditCommandPtr&, std::int32_t) override {}
        std::vector<std::string> seen;
        double newPositionX = 0.0;
    };

    TEST_F(CSideWayMotionTest, AdjustDragsTheLastStitchThroughTheEditor)
    {
        // The sum is 0.2 - 0.1996 = 0.0004, small enough to round to 0.
        build({ { { { 0.2F, 0, 1 }, { -0.1996F, 0, 2 } } } });
        CNamesObserver observer;
        editor->addObserver(&observer);
        CElementVector list = actions();
        double total = 99.0;
        EXPECT_EQ(editor->adjustSideWayMotion(list, &total), 1);
        EXPECT_EQ(total, 99.0) << "a total that rounds to 0 changes nothing";
        EXPECT_TRUE(observer.seen.empty());

        at(0, 0, 1)->setX(0.1F);
        EXPECT_EQ(editor->adjustSideWayMotion(list, &total), 1);
        // As floats, 0.2F + 0.1F misses 0.3 by more than the 1e-9 allowed here, so the test asks
        // for the rounded sum, not the raw one.
        EXPECT_NEAR(total, 0.3, 1e-9);
        EXPECT_EQ(observer.seen, (std::vector<std::string> { "select element 1", "track point selection 1" }));
        EXPECT_NEAR(observer.newPositionX, 0.1 - 0.3, 1e-6);
        EXPECT_NEAR(at(0, 0, 1)->getX(), -0.2, 1e-6);
        EXPECT_EQ(at(0, 0, 1)->getY(), 2.0F);

        CElementVector empty(&factory);
        EXPECT_EQ(editor->adjustSideWayMotion(empty, &total), 0);
    }

    TEST_F(CSideWayMotionTest, LimitClosesTheListAndEachSegment)
    {
        // Width 4 allows -2 to 2. The running X is 0, 1, 1.5, so nothing moves, although the sum
        // isn't 0.
        build({ { { { 0, 0, 1 }, { 1, 0, 1 }, { 0.5F, 0, 1 } } } });
        CElementVector list = actions();
        EXPECT_TRUE(generator.limitSideWayMotion(list, PARI::CParameterPtr(), 4.0));
        EXPECT_EQ(values(&AElement::getX), (std::vector<float> { 0, 1, 0.5F }));

        // The list points at the same elements, so it need not be collected again. The running X
        // is now 0, 3, 1; 3 is beyond 2, and the last stitch goes from -2 to -3 to end at 0.
        at(0, 0, 1)->setX(3);
        at(0, 0, 2)->setX(-2);
        EXPECT_FALSE(generator.limitSideWayMotion(list, PARI::CParameterPtr(), 4.0));
        EXPECT_EQ(values(&AElement::getX), (std::vector<float> { 0, 3, -3 }));
        EXPECT_EQ(values(&AElement::getNpx), (std::vector<float> { 0, 3, 0 }));

        // Two segments: the first one's last stitch brings it back to 0 and
        // the next stitch takes up the difference.
        build({ { { { 1, 0, 1 }, { 1, 0, 1 } }, { { 1, 0, 1 } } } });
        // The earlier list was taken before this build, so the new tree needs its own.
        CElementVector two = actions();
        EXPECT_FALSE(generator.limitSideWayMotion(two, PARI::CParameterPtr(), 1.0));
        EXPECT_EQ(values(&AElement::getX), (std::vector<float> { 1, -1, 0 }));
    }

    TEST_F(CSideWayMotionTest, TheEditorLimitsToTheWidthOfTheFirstMachineRange)
    {
        // Without a processor the preset range -4.5 .. 4.5 holds.
        build({ { { { 0, 0, 1 }, { 4, 0, 1 }, { -3, 0, 1 } } } });
        CElementVector list = actions();
        EXPECT_TRUE(editor->limitSideWayMotion(list, PARI::CParameterPtr()));
        // The running X was 0, 4, 1 and fitted; 5 is beyond 4.5, so the last stitch becomes -5.
        at(0, 0, 1)->setX(5);
        EXPECT_FALSE(editor->limitSideWayMotion(list, PARI::CParameterPtr()));
        EXPECT_EQ(values(&AElement::getX), (std::vector<float> { 0, 5, -5 }));
    }

    // The running X is 0.5, 0, inside -1 to 1. The flag starts as true to show that this path
    // doesn't write it.
    TEST_F(CSideWayMotionTest, NormaliseInsideTheRangeRunsNoPass)
    {
        build({ { { { 0.5F, 0, 1 }, { -0.5F, 0, 1 } } } });
        CElementVector list = actions();
        bool changed = true;
        EXPECT_TRUE(generator.normalizeSideWayMotion(list, &changed, PARI::CParameterPtr(), -1, 1, 0.5, 0, false, 0));
        EXPECT_TRUE(changed) << "the flag is only reset by the passes";
        EXPECT_EQ(values(&AElement::getX), (std::vector<float> { 0.5F, -0.5F }));
    }

    TEST_F(CSideWayMotionTest, NormaliseWithoutAStepScales)
    {
        build({ { { { 3, 0, 1 }, { 0, 0, 1 }, { -3, 0, 1 } } } });
        CElementVector list = actions();
        bool changed = true;
        EXPECT_TRUE(generator.normalizeSideWayMotion(list, &changed, PARI::CParameterPtr(), -1, 1, 0.0, 0, false, 0));
        EXPECT_TRUE(changed);
        EXPECT_EQ(values(&AElement::getX), (std::vector<float> { -6, 0, 6 }));
    }

    // The first stitch exceeds the upper limit by 0.5, one step, which goes to its feed; the last
    // one gives it back. X plus feed stays 1.5, 0, -1.5 per stitch, while the running X becomes 1,
    // 1, 0.
    TEST_F(CSideWayMotionTest, NormaliseMovesTheOvershootIntoTheFeed)
    {
        build({ { { { 1.5F, 0, 1 }, { 0, 0, 1 }, { -1.5F, 0, 1 } } } });
        CElementVector list = actions();
        bool changed = false;
        EXPECT_TRUE(generator.normalizeSideWayMotion(list, &changed, PARI::CParameterPtr(), -1, 1, 0.5, 0, false, 0));
        EXPECT_TRUE(changed);
        EXPECT_EQ(values(&AElement::getX), (std::vector<float> { 1, 0, -1 }));
        EXPECT_EQ(values(&AElement::getFFX), (std::vector<float> { 0.5F, 0, -0.5F }));
    }

    TEST_F(CSideWayMotionTest, ThePassCounterEndsAListThatNeverSettles)
    {
        // A window of width 0 at 2: every stitch beyond it is reset into the
        // feed, and the running X never reaches the window again: the 21st
        // pass ends it, as nothing was left over.
        build({ { { { 1, 0, 1 }, { 0.5F, 0, 1 }, { -1.5F, 0, 1 } } } });
        CElementVector list = actions();
        // The pass counter is read from the trace, so the level must be raised before the call.
        getTraceArea().setLevel(TCSI::eTraceInfo);
        bool changed = false;
        const bool ok = generator.normalizeSideWayMotion(list, &changed, PARI::CParameterPtr(), 2, 2, 0.5, 0, true, 0);
        getTraceArea().resetLevel();
        EXPECT_TRUE(ok);
        EXPECT_TRUE(changed);
        bool counted = false;
        // 21 passes over 3 actions make the 63 checked.
        for (const std::string& record : trace.records)
            counted = counted || record.find("loopCounter = 21  total actions checked = 63") != std::string::npos;
        EXPECT_TRUE(counted);
    }

} // namespace
} // namespace USP::test
