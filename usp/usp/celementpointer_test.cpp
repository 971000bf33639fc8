/*
 * Checks position pointers against small trees built from nested lists, where each inner list is a
 * pattern and each number in it the action count of one segment. Most checks compare the element a
 * pointer resolves to with the one reached through the child calls, and some also compare the raw
 * indexes to show what a failed move left behind. The groups cover resolving, the depth-first walk
 * with and without wrap, single moves, common elements and storing. Several tests carry one
 * pointer through a chain of moves, so the order of their lines matters.
 */
#include "usp/usp/celementpointer.h"

#include "usp/testing/celementtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace USP {
namespace {

    using test::CTreeElement;

    class ElementPointerTest : public test::CElementTest {
    protected:
        // The order is combination, pattern, segment, action, unlike walk below, which leaves the
        // combination number out.
        static std::vector<std::int32_t> numbers(const CElementPointer& pointer)
        {
            return { pointer.getCombinationNumber(), pointer.getPatternNumber(), pointer.getSegmentNumber(),
                pointer.getActionNumber() };
        }
        // Every position that step visits, as pattern, segment and action.
        static std::vector<std::vector<std::int32_t>> walk(CElementPointer& pointer, int steps)
        {
            // Each position is recorded after its step, so the starting position is not in the
            // list.
            std::vector<std::vector<std::int32_t>> visited;
            for (int i = 0; i < steps; ++i) {
                pointer.step();
                visited.push_back(
                    { pointer.getPatternNumber(), pointer.getSegmentNumber(), pointer.getActionNumber() });
            }
            return visited;
        }
    };

    TEST_F(ElementPointerTest, IndexesResolveAgainstTheTreeWhenAsked)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 2, 4 }, { 1 } });
        CElementPointer pointer(combination.get(), false);
        // The combination is set, but its number is still -1, and that alone makes the pointer
        // empty.
        EXPECT_FALSE(pointer.getElement()) << "an empty pointer designates nothing";
        EXPECT_EQ(pointer.setIndexes(-1, -1, -1).get(), combination.get());
        EXPECT_EQ(pointer.setIndexes(0, 1, 3).get(), combination->child(0)->child(1)->child(3));
        EXPECT_EQ(pointer.setIndexes(1, -1, -1).get(), combination->child(1));
        // Both positions have a gap: an action without a segment, then a segment without a
        // pattern.
        EXPECT_FALSE(pointer.setIndexes(1, -1, 3));
        EXPECT_FALSE(pointer.setIndexes(-1, 0, -1));

        // A position beyond the tree keeps its indexes until the tree grows.
        EXPECT_FALSE(pointer.setIndexes(0, 5, -1));
        EXPECT_EQ(numbers(pointer), std::vector<std::int32_t>({ 0, 0, 5, -1 }));
        // Pattern 0 starts with 2 segments. Four more make 6, so the kept index 5 now names the
        // last one.
        for (int i = 0; i < 4; ++i)
            combination->child(0)->addChild(make(3));
        EXPECT_EQ(pointer.getElement().get(), combination->child(0)->child(5));

        EXPECT_FALSE(CElementPointer().setIndexes(0, -1, -1)) << "no combination";
        pointer.selectPattern(1);
        CElementPointer copy(pointer);
        EXPECT_TRUE(copy == pointer);
        EXPECT_TRUE(copy.pointsToSameElement(pointer));
        // The copy stood on pattern 1, so all of 0, 1 and 2 must come from the element's own index
        // path.
        copy.setElement(combination.get(), combination->child(0)->child(1)->child(2));
        EXPECT_EQ(numbers(copy), std::vector<std::int32_t>({ 0, 0, 1, 2 }));
    }

    TEST_F(ElementPointerTest, StepVisitsTheTreeDepthFirst)
    {
        // One combination, 2 patterns, 3 segments and 3 actions make 9 elements. The tenth step
        // finds nothing more and clears the pointer.
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 2, 1 }, { 0 } });
        CElementPointer pointer(combination.get(), false);
        const std::vector<std::vector<std::int32_t>> expected = {
            { -1, -1, -1 },
            { 0, -1, -1 },
            { 0, 0, -1 },
            { 0, 0, 0 },
            { 0, 0, 1 },
            { 0, 1, -1 },
            { 0, 1, 0 },
            { 1, -1, -1 },
            { 1, 0, -1 },
            { -1, -1, -1 },
        };
        EXPECT_EQ(walk(pointer, 10), expected);
        // The first and last rows above look alike. Only the combination number tells them apart:
        // 0 on the combination, -1 once cleared.
        EXPECT_EQ(pointer.getCombinationNumber(), -1) << "cleared after the last element";
        // The cleared pointer still has its combination, so another step starts the walk over.
        pointer.step();
        EXPECT_EQ(pointer.getElement().get(), combination.get());

        CElementPointer detached;
        detached.step();
        EXPECT_EQ(detached.getCombinationNumber(), -1);
    }

    TEST_F(ElementPointerTest, StepPastAnEmptyCombinationClearsOrWraps)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({});
        for (bool wrap : { false, true }) {
            SCOPED_TRACE(wrap ? "with wrap" : "without wrap");
            CElementPointer pointer(combination.get(), wrap);
            pointer.step();
            EXPECT_EQ(pointer.getElement().get(), combination.get());
            // There is no pattern to enter and no sibling at any level, so this step already runs
            // past the end.
            pointer.step();
            EXPECT_EQ(pointer.getElement().get(), wrap ? combination.get() : nullptr);
            EXPECT_EQ(pointer.getCombinationNumber(), wrap ? 0 : -1);
        }

        const MMU::CRcPtr<CTreeElement> one = tree({ { 1 } });
        CElementPointer pointer(one.get(), true);
        // The only action of the only segment of the only pattern: no move finds an element, and
        // wrapping leads to the combination rather than to the first pattern.
        pointer.setIndexes(0, 0, 0);
        pointer.step();
        EXPECT_EQ(pointer.getElement().get(), one.get()) << "wrap after the last action";
    }

    TEST_F(ElementPointerTest, SiblingsParentsAndChildren)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 3, 0 }, { 1 } });
        CElementPointer pointer(combination.get(), false);
        pointer.setIndexes(0, 0, 0);
        // Action 0 has nothing before it. The move must fail instead of answering the segment, and
        // must leave all indexes alone.
        EXPECT_FALSE(pointer.previousAction());
        EXPECT_EQ(numbers(pointer), std::vector<std::int32_t>({ 0, 0, 0, 0 }));
        EXPECT_EQ(pointer.nextSibling().get(), combination->child(0)->child(0)->child(1));
        // Starts from action 1 of segment 0. The action index is dropped, so the pointer ends on
        // segment 1 itself.
        EXPECT_EQ(pointer.nextSegment().get(), combination->child(0)->child(1));
        EXPECT_EQ(pointer.getActionNumber(), -1);
        // Pattern 0 has just 2 segments, and moving by segment does not cross over into pattern 1.
        EXPECT_FALSE(pointer.nextSegment());
        EXPECT_EQ(pointer.previousSibling().get(), combination->child(0)->child(0));
        EXPECT_EQ(pointer.nextPattern().get(), combination->child(1));
        EXPECT_EQ(pointer.previousPattern().get(), combination->child(0));

        // An empty segment keeps the pointer on it when stepping into its last
        // child; stepping into its first child leaves action 0.
        pointer.setIndexes(0, 1, -1);
        // With no children the last index is 0 - 1 = -1, which designates the segment again.
        EXPECT_EQ(pointer.stepIntoLastChild().get(), combination->child(0)->child(1));
        EXPECT_FALSE(pointer.stepIntoFirstChild());
        EXPECT_EQ(pointer.getActionNumber(), 0);

        pointer.setIndexes(0, 0, -1);
        // Segment 0 has 3 actions, so its last child has index 2.
        EXPECT_EQ(pointer.stepIntoLastChild().get(), combination->child(0)->child(0)->child(2));
        EXPECT_FALSE(pointer.stepIntoLastChild()) << "an action has no children";
        // Climbs one level per call, from the action to the segment, the pattern and the
        // combination, where a further call gives null.
        EXPECT_EQ(pointer.stepToParent().get(), combination->child(0)->child(0));
        EXPECT_EQ(pointer.stepToParent().get(), combination->child(0));
        EXPECT_EQ(pointer.stepToParent().get(), combination.get());
        EXPECT_FALSE(pointer.stepToParent());
        // The failed call above left the pointer on the combination, which has no siblings but can
        // still be entered.
        EXPECT_FALSE(pointer.nextSibling());
        EXPECT_EQ(pointer.stepIntoFirstChild().get(), combination->child(0));

        std::vector<RcElementPtr> path;
        pointer.setIndexes(0, 0, 2);
        // The stop element itself is left out, so the path holds the action, the segment and the
        // pattern, in that order.
        pointer.collectPathTo(path, combination.get());
        ASSERT_EQ(path.size(), 3u);
        EXPECT_EQ(path[0].get(), combination->child(0)->child(0)->child(2));
        EXPECT_EQ(path[2].get(), combination->child(0));
    }

    TEST_F(ElementPointerTest, CommonElementOfTwoPositions)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 4, 2 }, { 1 } });
        CElementPointer a(combination.get(), false);
        CElementPointer b(combination.get(), false);
        a.setIndexes(0, 0, 2);
        b.setIndexes(0, 0, 3);
        EXPECT_EQ(a.getCommonElement(b).get(), combination->child(0)->child(0));
        EXPECT_EQ(a.getActionNumber(), 2) << "getCommonElement changes nothing";
        // Now the segments differ, so the common element rises to pattern 0; with different
        // patterns, further below, it is the combination.
        b.setIndexes(0, 1, 0);
        EXPECT_EQ(a.getCommonElement(b).get(), combination->child(0));
        b.setIndexes(1, 0, 0);
        EXPECT_EQ(a.getCommonElement(b).get(), combination.get());
        b.setIndexes(0, 0, 2);
        EXPECT_EQ(a.getCommonElement(b).get(), combination->child(0)->child(0)->child(2));

        // The same two positions as at the start, but this time the pointer itself moves up and
        // loses its action index.
        b.setIndexes(0, 0, 3);
        EXPECT_EQ(a.reduceToCommonElement(b).get(), combination->child(0)->child(0));
        EXPECT_EQ(numbers(a), std::vector<std::int32_t>({ 0, 0, 0, -1 }));
        // The first pointer now stands on segment 0 of pattern 0. The patterns differ, so all
        // three indexes are dropped and the combination is the answer.
        b.setIndexes(1, 0, -1);
        EXPECT_EQ(a.reduceToCommonElement(b).get(), combination.get());

        // The answer is taken down the child chain to the common level: a
        // negative index on the way gives null, not a shallower element.
        struct Case {
            std::vector<std::int32_t> mine, theirs;
            const AElement* answer;
        };
        // In the first three rows both positions are equal, so the descent goes through all three
        // indexes and meets a -1. In the last two an index differs, and the descent ends above it:
        // at pattern 0 after one lookup, and at the combination after none.
        const Case cases[] = {
            { { 0, -1, -1 }, { 0, -1, -1 }, nullptr },
            { { -1, -1, -1 }, { -1, -1, -1 }, nullptr },
            { { 0, 1, -1 }, { 0, 1, -1 }, nullptr },
            { { 0, -1, -1 }, { 0, 1, -1 }, combination->child(0) },
            { { -1, -1, -1 }, { 1, -1, -1 }, combination.get() },
        };
        for (const Case& c : cases) {
            // setIndexes also sets the combination number, so no row depends on where the one
            // before left the pointers.
            a.setIndexes(c.mine[0], c.mine[1], c.mine[2]);
            b.setIndexes(c.theirs[0], c.theirs[1], c.theirs[2]);
            EXPECT_EQ(a.reduceToCommonElement(b).get(), c.answer) << c.mine[0] << c.mine[1] << c.mine[2];
        }

        const MMU::CRcPtr<CTreeElement> other = tree({ { 1 } });
        CElementPointer elsewhere(other.get(), false);
        elsewhere.setIndexes(0, 0, 0);
        // The query comes first because it changes nothing; the reduction after it clears the
        // pointer.
        EXPECT_FALSE(a.getCommonElement(elsewhere));
        EXPECT_FALSE(a.reduceToCommonElement(elsewhere));
        EXPECT_EQ(a.getCombinationNumber(), -1) << "another combination clears the pointer";
    }

    // Runs the storage test once for each serialization form given as its parameter.
    class ElementPointerFormTest : public test::CElementTest,
                                   public ::testing::WithParamInterface<PARI::test::EForm> {};

    TEST_P(ElementPointerFormTest, KeepsItsFourNumbersButNotItsCombination)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 1, 1, 1 } });
        CElementPointer written(combination.get(), true);
        // Names the only action of the third segment, so the segment number 2 differs from the
        // other three and a mix-up with one of them would show.
        written.setIndexes(0, 2, 0);
        const std::string data = PARI::test::write(GetParam(), written);
        // A new pointer has -1 in all four numbers, so the values checked below can only come from
        // the data.
        CElementPointer read;
        EXPECT_EQ(PARI::test::read(GetParam(), data, read), SERI::IStreamer::eGood);
        EXPECT_EQ(read.getCombinationNumber(), 0);
        EXPECT_EQ(read.getPatternNumber(), 0);
        EXPECT_EQ(read.getSegmentNumber(), 2);
        EXPECT_EQ(read.getActionNumber(), 0);
        // The position is complete, but without a combination there is no tree to resolve it in.
        // Setting the combination is enough to make both pointers name the same element.
        EXPECT_FALSE(read.getElement());
        read.setCombination(combination.get());
        EXPECT_TRUE(read.pointsToSameElement(written));
    }

    INSTANTIATE_TEST_SUITE_P(Forms, ElementPointerFormTest, PARI::test::kAllForms, PARI::test::formTestName);

} // namespace
} // namespace USP
