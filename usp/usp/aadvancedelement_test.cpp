/*
 * Checks the behaviour that levels with children inherit, mostly on test segments with real
 * actions below them. Small subclasses expose what the base keeps protected: one counts and steers
 * its preparations, another installs a repeat condition and counts the steps reported back. The
 * fixture's trace records assertion reports, so a test that provokes one on purpose clears the
 * record before it checks that later calls stay quiet. Base versions that a segment may override
 * are reached by qualified calls.
 */
#include "usp/usp/aadvancedelement.h"

#include "usp/usp/cconstantoperation.h"

#include "parameters/pari/paramids.h"
#include "usp/testing/celementtest.h"
#include "usp/usp/irepeatcondition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace USP {
namespace {

    using test::CTestSegment;
    using test::CTreeElement;

    // Counts its preparations; the answer is chosen.
    class CCountingSegment : public CTestSegment {
    public:
        using CTestSegment::CTestSegment;
        // Larger than a segment: not from the segments' pool.
        static void* operator new(std::size_t size) { return ::operator new(size); }
        // Belongs to the operator new above: a block taken from the global heap must go back there
        // and not to the pool of the base class.
        static void operator delete(void* block) { ::operator delete(block); }
        int prepares = 0;
        bool answer = true;

    protected:
        // AElement::prepare stores this answer as the prepared flag, so an answer of false leaves
        // the segment unprepared and the next call tries again.
        bool doPrepare() override
        {
            ++prepares;
            return answer;
        }
    };

    // Fulfilled after the given number of steps; each step answers true.
    class CCountDown : public IRepeatCondition {
    public:
        explicit CCountDown(int steps)
            : IRepeatCondition("count down")
            , mLeft(steps)
        {
        }
        bool isFulfilled() override { return mLeft <= 0; }
        // Looks only at the extra length, not at the steps left, so the look-ahead can be tested
        // apart from the count. The limit of 10.0 is what the repeat test reaches with 4.0 times
        // 2.5.
        bool isFulfilledAfter(double extra) override { return extra >= 10.0; }
        void reset() override { mLeft = 0; }
        void trace() override {}
        // Decrements before it compares: with one step left the first call goes to 0 and answers
        // true, the second goes to -1 and answers false.
        bool step() override { return --mLeft >= 0; }

    private:
        int mLeft;
    };

    // Installs its condition as a preparation does, and counts the steps that
    // the condition reported.
    class CRepeatingSegment : public CTestSegment {
    public:
        using CTestSegment::CTestSegment;
        static void* operator new(std::size_t size) { return ::operator new(size); }
        static void operator delete(void* block) { ::operator delete(block); }
        // Takes a condition fresh from new; the counted pointer made here owns it from then on.
        void install(IRepeatCondition* condition)
        {
            setPendingRepeatCondition(RcRepeatConditionPtr(condition));
            installPendingRepeatCondition();
        }
        using AAdvancedElement::setEndPoint;
        using AAdvancedElement::setScalerY;
        int stepped = 0;

    protected:
        void onRepeatConditionStepped() override { ++stepped; }
    };

    // Adds nothing of its own: factory, trace, make, link and the assertion helpers come from
    // CElementTest.
    class AdvancedElementTest : public test::CElementTest {
    protected:
    };

    TEST_F(AdvancedElementTest, AChildOfTheWrongLevelIsReportedButAdded)
    {
        // A segment is level 3 and takes children of level 4, so the level 2 element added below
        // breaks the rule.
        MMU::CRcPtr<CTestSegment> segment(new CTestSegment(&factory));
        const MMU::CRcPtr<CTreeElement> pattern(make(2));
        segment->addChild(pattern.get());
        EXPECT_TRUE(assertedFrom("aadvancedelement"));
        EXPECT_EQ(segment->getChildCount(), 1);
        EXPECT_EQ(pattern->getParent(), segment.get());
        // Drops the expected report, so that the final count of 0 speaks for removeChild alone.
        trace.assertions.clear();

        segment->removeChild(pattern.get());
        EXPECT_EQ(pattern->getParent(), nullptr);
        EXPECT_EQ(segment->getChildCount(), 0);
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(AdvancedElementTest, AnElementWithoutChildren)
    {
        MMU::CRcPtr<CTestSegment> segment(new CTestSegment(&factory));
        EXPECT_EQ(segment->getDescendantCount(), 0);
        EXPECT_EQ(segment->getElementCount(true), 1);
        // The qualified call runs the base version even where the segment overrides it. Without
        // children no answer can be false, so the result is true.
        EXPECT_TRUE(segment->AAdvancedElement::resolveReferenceInformation(CElementPointer(), false, false));
        EXPECT_TRUE(segment->checkChildrenValues(true, true));
        EXPECT_TRUE(segment->checkChildrenProcessed(true, true));
        EXPECT_FALSE(segment->getChildByNumber(0));

        std::string title;
        segment->getTitle(title);
        EXPECT_EQ(title, "(segment)");
        EXPECT_TRUE(segment->hasUndefinedExtent());
        segment->setExtentFigure1(1.23456F);
        // 1.23456 is 1234.56 thousandths, which the setter rounds to 1235.
        EXPECT_FLOAT_EQ(segment->getExtentFigure1(), 1.235F);
        EXPECT_TRUE(segment->hasUndefinedExtent()) << "figure 8 is still undefined";
        // Zero is enough, since only a negative figure counts as undefined.
        segment->setExtentFigure8(0.0F);
        EXPECT_FALSE(segment->hasUndefinedExtent());
        segment->resetExtentMaxima();
        EXPECT_TRUE(segment->hasUndefinedExtent());
        EXPECT_EQ(segment->getMaxSpeed(), 0x7FFFFFFF);
        EXPECT_FALSE(segment->needsRepeat());
        EXPECT_FALSE(segment->needsRepeatForLength());
    }

    TEST_F(AdvancedElementTest, ChildrenAreCountedAndFoundByIndex)
    {
        MMU::CRcPtr<CTestSegment> segment(new CTestSegment(&factory));
        MMU::CRcPtr<CTestSegment> other(new CTestSegment(&factory));
        CAction* first = factory.createAction();
        CAction* second = factory.createAction();
        CAction* stranger = factory.createAction();
        segment->addChild(first);
        // Inserting at index 0 moves the first action to index 1, so the order is now second,
        // first.
        segment->insertChild(second, 0);
        other->addChild(stranger);
        EXPECT_EQ(segment->getChildIndex(second), 0);
        EXPECT_EQ(segment->getChildIndex(stranger), -1);
        EXPECT_EQ(segment->getChildByNumber(1).get(), first);
        EXPECT_EQ(segment->getDescendantCount(), 2);
        // The element itself is counted on top of its two descendants; without children the count
        // is just 1.
        EXPECT_EQ(segment->getElementCount(true), 3);
        EXPECT_EQ(segment->getElementCount(false), 1);
        EXPECT_EQ(segment->findElement(first), first);
        EXPECT_EQ(segment->findElement(stranger), nullptr);

        segment->removeChild(stranger);
        EXPECT_EQ(stranger->getParent(), other.get()) << "not a child: left alone";
        segment->reverseChildren(false);
        EXPECT_EQ(segment->getChildByNumber(0).get(), first);
        CElementVector actions;
        segment->collectActions(actions);
        EXPECT_EQ(actions.size(), 2);
        // The raw pointer holds no reference: one count is the segment's child list, the other the
        // collected vector.
        EXPECT_EQ(first->getRefCount(), 2);
    }

    TEST_F(AdvancedElementTest, TreePreparationFollowsTheOrderAndStopsAtTheFirstFailure)
    {
        // The segment stands for every level with children; its actions answer
        // true.
        MMU::CRcPtr<CCountingSegment> segment(new CCountingSegment(&factory));
        CAction* action = factory.createAction();
        segment->addChild(action);

        EXPECT_TRUE(segment->prepareTree(false, false, true));
        EXPECT_EQ(segment->prepares, 1);
        EXPECT_FALSE(action->isPrepared()) << "not recursive: the children are untouched";

        // Children first: a failing child stops before the element itself.
        MMU::CRcPtr<CCountingSegment> failing(new CCountingSegment(&factory));
        failing->answer = false;
        MMU::CRcPtr<CCountingSegment> holder(new CCountingSegment(&factory));
        // A segment below a segment does not fit the level rule, so the next line clears whatever
        // was reported for it.
        holder->insertChild(failing.get(), 0);
        trace.assertions.clear();
        // Forced, so the counters show which elements were reached and not which were already
        // prepared.
        EXPECT_FALSE(holder->prepareTree(true, true, true));
        EXPECT_EQ(failing->prepares, 1);
        EXPECT_EQ(holder->prepares, 0);
        // Own part first: a failing element never reaches its children.
        holder->answer = false;
        EXPECT_FALSE(holder->prepareTree(true, true, false));
        EXPECT_EQ(holder->prepares, 1);
        EXPECT_EQ(failing->prepares, 1);
        holder->answer = true;
        failing->answer = true;
        // With both answers true the pass goes through: the holder prepares first, then its child
        // for the second time.
        EXPECT_TRUE(holder->prepareTree(true, true, false));
        EXPECT_EQ(failing->prepares, 2);
        holder->clearChildren();
    }

    TEST_F(AdvancedElementTest, TheRepeatConditionDecidesAndReportsItsSteps)
    {
        MMU::CRcPtr<CRepeatingSegment> segment(new CRepeatingSegment(&factory));
        // Stepping without a condition must do nothing, and must not create one.
        segment->stepRepeatCondition();
        EXPECT_FALSE(segment->hasRepeatCondition());
        segment->install(new CCountDown(1));
        EXPECT_TRUE(segment->hasRepeatCondition());
        EXPECT_TRUE(segment->needsRepeat());
        segment->stepRepeatCondition();
        EXPECT_EQ(segment->stepped, 1);
        EXPECT_FALSE(segment->needsRepeat());
        segment->stepRepeatCondition();
        EXPECT_EQ(segment->stepped, 1) << "a step that answers false is not reported";

        // The look-ahead is the unscaled Y extent times the Y scaler.
        segment->setEndPoint(CExtentPoint(0.0F, 4.0F));
        // The count-down is used up by now and needsRepeat would refuse, but the length query asks
        // isFulfilledAfter, and 0 ahead is below 10.0.
        EXPECT_TRUE(segment->needsRepeatForLength()) << "no scaler: nothing ahead";
        segment->setScalerY(RcOperandPtr(new CConstantOperation(2.5)));
        // 4.0 times 2.5 gives 10.0, which just reaches the limit of the condition, so no further
        // repeat fits.
        EXPECT_FALSE(segment->needsRepeatForLength());
    }

    TEST_F(AdvancedElementTest, ReverseYIsRefusedOnlyByATrueLockFoundUpwards)
    {
        const MMU::CRcPtr<CTreeElement> pattern(make(2));
        MMU::CRcPtr<CTestSegment> segment(new CTestSegment(&factory));
        pattern->addChild(segment.get());
        // An id other than the two lock ids is allowed without a search for a state output.
        EXPECT_TRUE(segment->isReverseYAllowed(5));
        EXPECT_TRUE(segment->isReverseYAllowed(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED)) << "no lock";
        // The locks are put on the pattern and asked for on the segment, so a refusal proves that
        // the search climbs to the parent.
        pattern->addStateOutput(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED,
            link(boolParameter(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED, true)));
        // A lock that is present but holds false must not refuse: the value decides, not the
        // presence.
        pattern->addStateOutput(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED,
            link(boolParameter(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED, false)));
        EXPECT_FALSE(segment->isReverseYAllowed(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED));
        EXPECT_TRUE(segment->isReverseYAllowed(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED));
        // The parent link is a plain pointer, so it is cut by hand before the two elements go.
        segment->setParent(nullptr);
    }

    TEST_F(AdvancedElementTest, SegmentOnlyGeometryOfTheBaseIsReported)
    {
        // An advanced element that is no segment.
        class CPatternLevel : public CTestSegment {
        public:
            using CTestSegment::CTestSegment;
            // Level 2 makes the element a pattern to its callers, although it is built from the
            // test segment.
            std::int32_t getType() const override { return 2; }
        };
        MMU::CRcPtr<CPatternLevel> element(new CPatternLevel(&factory));
        AAdvancedElement& base = *element;
        double out = 2.5;
        // The value passed in shows up in the traced text, and the check further down proves that
        // a failed query leaves it alone.
        EXPECT_FALSE(base.AAdvancedElement::getCurrentLength(out));
        EXPECT_TRUE(traced("AAdvancedElement::getCurrentLength(2.500000)  base class does nothing"));
        EXPECT_FALSE(base.AAdvancedElement::getScaledExtendY(out, 0.5));
        EXPECT_TRUE(traced("AAdvancedElement::getScaledExtendY()  nur in Segment!"));
        EXPECT_DOUBLE_EQ(out, 2.5);
        EXPECT_TRUE(assertedFrom("aadvancedelement"));
        trace.assertions.clear();
    }

} // namespace
} // namespace USP
