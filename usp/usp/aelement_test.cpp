/*
 * Exercises AElement through CTreeElement, a test element with counters and settable answers, on a
 * fixture that records trace lines, assertions and error reports. A test builds one loose element
 * with make or a small tree with tree, gives it parameters and links, calls it, and compares
 * answers, out values and records. The records grow from call to call, so a test that counts them
 * empties them first or counts from a fresh fixture. Trees matter where a look-up or a map climbs
 * to an ancestor, and loose elements show what happens without one.
 */
#include "usp/usp/aelement.h"

#include "parameters/pari/cparamidkeyset.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/usp/cmachinecontrollink.h"
#include "usp/testing/celementtest.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace USP {
namespace {

    using test::CTreeElement;

    // Adds no members of its own. GoogleTest builds a new fixture object for each test, so members
    // such as the recorded reports start afresh.
    class ElementTest : public test::CElementTest {};

    // Table test for operations whose base version only reports that it was called on the wrong
    // level. Each case must give a neutral answer, write its own trace line and raise exactly one
    // assertion.
    TEST_F(ElementTest, OperationsOfOtherLevelsWriteTheirLineAssertAndAnswerNothing)
    {
        CTreeElement* element = make(4);
        // Holds a reference while the cases run. The raw pointer and the AElement reference below
        // stay valid only as long as this one lives.
        RcElementPtr hold(element);
        AElement& base = *element;
        // The lambdas capture this value, the id set and the element by reference, so these must
        // be declared before the cases and outlive them.
        double out = 0.0;
        PARI::CParamIdKeySet ids;
        struct CCase {
            std::string text;
            std::function<bool()> call; // true when the answer is the neutral one
        };
        // A qualified call such as base.AElement::addChild switches virtual dispatch off, so the
        // base body runs even where the test element overrides it. Operations without an answer to
        // compare use the comma operator to yield true, so for them only the trace line and the
        // assertion decide.
        const std::vector<CCase> cases = {
            { "AElement::acquireRefProperties()  only valid for segments",
                [&] { return base.acquireRefProperties(ids), true; } },
            { "AElement::addChild()  Actions haben keine Childs!!",
                [&] { return base.AElement::addChild(nullptr), true; } },
            { "AElement::findCoordinateExtremaX()  base class does nothing!!",
                [&] { return base.AElement::findCoordinateExtremaX(out, out, out, out, -1, -1), true; } },
            { "AElement::getAscender()  only valid for a CPattern!!", [&] { return base.getAscender() == 0.0; } },
            { "AElement::getCurrentLength()  base implementation does nothing",
                [&] { return !base.getCurrentLength(out); } },
            { "AElement::getDescender()  only valid for a CPattern!", [&] { return base.getDescender() == 0.0; } },
            { "base class does nothing", [&] { return !base.getExtentX(out); } },
            { "AElement::getFirstAbsoluteX()  nur in Pattern!", [&] { return base.getFirstAbsoluteX() == 0.0F; } },
            { "AElement::getHeight()  nur in Segment!", [&] { return !base.AElement::getHeight(out); } },
            { "AElement::getMyRepeatCondition()  base class does nothing",
                [&] { return !base.getMyRepeatCondition(); } },
            { "AElement::getObjectId()  nur in Combination/Pattern", [&] { return base.getObjectId() == 0; } },
            { "AElement::getRefPropertyMap()  only valid for segments",
                [&] { return base.getRefPropertyMap() == nullptr; } },
            { "AElement::getRepeatCountSnapshot()  base class does nothing",
                [&] { return base.getRepeatCountSnapshot(out) == 0; } },
            { "AElement::getScaledExtendY()  nur in Segment!", [&] { return !base.getScaledExtendY(out, 0.01); } },
            { "AElement::getScalerY()  nur auf Pattern/Segment", [&] { return !base.getScalerY(); } },
            { "AElement::getVersion()  nur in Pattern/Combination", [&] { return base.getVersion() == 0; } },
            { "AElement::getWidth()  nur in Segment", [&] { return !base.AElement::getWidth(out); } },
            { "AElement::hasRefProperty( 23 )  only valid for segments",
                [&] { return !base.hasRefProperty(PARI::SEW_PATTERN_REPEAT_COUNT); } },
            { "AElement::needsFillGapY()  only valid for segments", [&] { return !base.needsFillGapY(out, true); } },
            { "AElement::setObjectId()  base class does nothing", [&] { return base.setObjectId(3), true; } },
            { "AElement::setRefExtX()  base class does nothing",
                [&] { return base.setRefExtX(RcOperandPtr(new CConstantOperation(1.0))), true; } },
            { "AElement::setVersion()  base class does nothing", [&] { return base.setVersion(1), true; } },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.text);
            // Both records are emptied before the call, so the line and the single assertion
            // checked below can only come from this case.
            trace.records.clear();
            trace.assertions.clear();
            EXPECT_TRUE(c.call());
            EXPECT_TRUE(traced(c.text));
            // ASSERT rather than EXPECT: with no assertion on record, or several, the question of
            // where it came from below would have no clear answer.
            ASSERT_EQ(assertions(), 1u);
            EXPECT_TRUE(assertedFrom("usp/aelement"));
        }
        // The last case leaves its expected assertion on record, so the list is emptied once more
        // before the fixture is torn down.
        trace.assertions.clear();
    }

    // Follows both link lists: which operands they accept, what a second add under the same id
    // does, and what is left after a drop.
    TEST_F(ElementTest, LinkListsTakeOnlyPlainControlLinksAndMoveAReplacedIdToTheEnd)
    {
        RcElementPtr element(make(3));
        const PARI::CParameterPtr speed = intParameter(PARI::SEW_MAX_SPEED, 500);
        // A machine link, a constant and an empty pointer are offered in turn under one id. None
        // of them may enter the list, so the look-up afterwards still finds nothing.
        element->addControlLink(PARI::SEW_BALANCE_X, RcOperandPtr(new CMachineControlLink(speed)));
        element->addControlLink(PARI::SEW_BALANCE_X, RcOperandPtr(new CConstantOperation(1.0)));
        element->addControlLink(PARI::SEW_BALANCE_X, RcOperandPtr());
        EXPECT_FALSE(element->getControlLink(PARI::SEW_BALANCE_X));

        element->addControlLink(PARI::SEW_BALANCE_X, link(speed));
        element->addControlLink(PARI::SEW_BALANCE_Y, link(speed));
        // The replacement wraps a different parameter with the value 2, so reading 2 instead of
        // 500 proves that the new link took the place of the old one under this id.
        const RcOperandPtr second = link(intParameter(PARI::SEW_BALANCE_X, 2));
        element->addControlLink(PARI::SEW_BALANCE_X, second);
        EXPECT_EQ(element->getControlLink(PARI::SEW_BALANCE_X).get(), second.get());
        EXPECT_EQ(valueOf(element->getControlLinkParameter(PARI::SEW_BALANCE_X)), 2);

        // The list order shows in the ids collected before a partition.
        element->registerParameterKeys();
        EXPECT_EQ(element->getOwnControlInputKeys(),
            (std::vector<PARI::PARAM_ID> { PARI::SEW_BALANCE_X, PARI::SEW_BALANCE_Y }));
        PARI::CRwParamSet linked;
        element->collectLinkedParameters(linked);
        // Two links remain with two different parameters behind them: the replacement under
        // SEW_BALANCE_X and the speed parameter under SEW_BALANCE_Y.
        EXPECT_EQ(linked.getSize(), 2);

        element->dropControlLink(PARI::SEW_BALANCE_X);
        EXPECT_FALSE(element->getControlLink(PARI::SEW_BALANCE_X));
        EXPECT_TRUE(element->getControlLink(PARI::SEW_BALANCE_Y));

        // State outputs refuse a machine link just as control links do, and take a plain control
        // link on the same parameter.
        element->addStateOutput(PARI::SEW_MAX_SPEED, RcOperandPtr(new CMachineControlLink(speed)));
        EXPECT_FALSE(element->getStateOutput(PARI::SEW_MAX_SPEED));
        element->addStateOutput(PARI::SEW_MAX_SPEED, link(speed));
        EXPECT_EQ(valueOf(element->getStateOutputParameter(PARI::SEW_MAX_SPEED)), 500);
    }

    // A map set on an action has to arrive at the combination three levels up, where the test
    // element notes its size.
    TEST_F(ElementTest, TheMachinesLinkMapsClimbToTheRoot)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 1 } });
        AElement::TLinkMap links;
        links[PARI::SEW_MAX_SPEED] = link(intParameter(PARI::SEW_MAX_SPEED, 1));
        links[PARI::SEW_BALANCE_X] = link(intParameter(PARI::SEW_BALANCE_X, 1));
        CTreeElement* action = combination->child(0)->child(0)->child(0);
        action->setControlLinkMap(links);
        EXPECT_EQ(combination->controlLinkMapSize, 2);
        // With one entry removed the second map has size 1 and the first had 2, so a mix-up of
        // control links and state outputs would show in the sizes.
        links.erase(PARI::SEW_BALANCE_X);
        action->setStateOutputMap(links);
        EXPECT_EQ(combination->stateOutputMapSize, 1);

        // A tree without a combination has nobody to keep them.
        const MMU::CRcPtr<CTreeElement> lone(make(3));
        lone->setControlLinkMap(links);
        // Without a combination above it the call drops the map quietly; it must not count as
        // misuse and raise an assertion.
        EXPECT_EQ(assertions(), 0u);
    }

    // The get functions look at the element alone, while the find functions go on to its
    // ancestors. The speed and one link sit on the combination, the state output on the pattern,
    // and the searches start from an action below both.
    TEST_F(ElementTest, LookUpsFallBackToTheAncestors)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 2 } });
        CTreeElement* action = combination->child(0)->child(0)->child(1);
        combination->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 700).get());
        combination->addControlLink(PARI::SEW_BALANCE_X, link(intParameter(PARI::SEW_BALANCE_X, 1)));
        combination->child(0)->addStateOutput(PARI::SEW_BALANCE_Y, link(intParameter(PARI::SEW_BALANCE_Y, 4)));

        // The same id is asked for twice: getProperty finds nothing on the action, findProperty
        // climbs to the combination and reads 700.
        EXPECT_FALSE(action->getProperty(PARI::SEW_MAX_SPEED));
        EXPECT_EQ(valueOf(action->findProperty(PARI::SEW_MAX_SPEED)), 700);
        EXPECT_TRUE(action->hasInheritedProperty(PARI::SEW_MAX_SPEED));
        EXPECT_TRUE(action->findControlLink(PARI::SEW_BALANCE_X));
        EXPECT_TRUE(action->findStateOutput(PARI::SEW_BALANCE_Y));
        // The search goes upwards only. The output belongs to the pattern, so its parent, the
        // combination, does not find it.
        EXPECT_FALSE(combination->findStateOutput(PARI::SEW_BALANCE_Y));

        // The element's own answer wins.
        action->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 300).get());
        EXPECT_EQ(valueOf(action->findProperty(PARI::SEW_MAX_SPEED)), 300);
    }

    // Counts how often the test element is really prepared and unprepared over a series of prepare
    // calls.
    TEST_F(ElementTest, PreparationRunsOnlyWhenForcedOrNotYetPrepared)
    {
        MMU::CRcPtr<CTreeElement> element(make(4));
        EXPECT_TRUE(element->prepare(false));
        EXPECT_EQ(element->prepares, 1);
        EXPECT_TRUE(element->prepare(false));
        // The second call answers true without preparing again. After two calls the counters stand
        // at one each, and the forced call below raises both by one.
        EXPECT_EQ(element->prepares, 1);
        EXPECT_EQ(element->unprepares, 1);
        EXPECT_TRUE(element->prepare(true));
        EXPECT_EQ(element->prepares, 2);
        EXPECT_EQ(element->unprepares, 2);

        element->prepareAnswer = false;
        // The prepared flag has to be cleared first. Otherwise prepare(false) would answer true
        // straight away, as above, and the failing answer would not be reached.
        element->setPrepared(false);
        EXPECT_FALSE(element->prepare(false));
        // A failed preparation leaves the element unprepared, and the check of the processed tree
        // then fails as well.
        EXPECT_FALSE(element->isPrepared());
        EXPECT_FALSE(element->checkProcessedTree(true, true));
    }

    // Goes through the three kinds of reference misuse, each with its own assertion line:
    // releasing null, releasing at a count of zero, and destroying an element that is still
    // referenced.
    TEST_F(ElementTest, ReferenceMisuseIsReportedAndADestroyedCountReadsAllOnes)
    {
        // A raw pointer is needed here. A smart pointer would take a reference, and the release at
        // zero could not be provoked.
        CTreeElement* element = make(4);
        AElement::release(nullptr);
        EXPECT_TRUE(asserted("usp/aelement", AElement::kCountSource.nullLine));
        // A new element has a count of zero. This release reports the misuse but does not destroy
        // the element, which is used again right after.
        element->release();
        EXPECT_TRUE(asserted("usp/aelement", AElement::kCountSource.zeroLine));
        element->addRef();
        // The count is 1 at this point, so the destructor finds a reference still held and reports
        // it.
        delete element;
        EXPECT_TRUE(asserted("usp/aelement", AElement::kCountSource.destroyLine));
        trace.assertions.clear();

        using TCounter = CRefCounter<std::uint16_t>;
        // The counter is built in a buffer of the test's own, so its bytes can be looked at after
        // the destructor has run. The alignment has to be that of the counter for placement new.
        alignas(TCounter) unsigned char storage[sizeof(TCounter)] = {};
        auto* counter = new (storage) TCounter;
        // One reference makes the count differ from zero, so the destructor runs on a counter that
        // is in use.
        counter->add(AElement::kCountSource);
        counter->~TCounter();
        // The count is the counter's first member; the compiler sees only that
        // the counter's life has ended.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
        const std::uint16_t count = *reinterpret_cast<volatile std::uint16_t*>(storage);
#pragma GCC diagnostic pop
        // 0xFFFF is all ones in 16 bits. The test of the destroyed parent further down relies on
        // this mark.
        EXPECT_EQ(count, 0xFFFF);
    }

    // The tree has two patterns. The first holds segments with one and three actions, the second a
    // single segment with one action, so each index below can be told from the others.
    TEST_F(ElementTest, IndexPathPathTextAndInfoText)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 1, 3 }, { 1 } });
        combination->title = "C";
        // The start value 7 is no valid answer in this tree, so it shows that each out value is
        // written, also where the result is -1.
        std::int32_t pattern = 7;
        std::int32_t segment = 7;
        std::int32_t action = 7;
        EXPECT_TRUE(combination->getElementIndexes(pattern, segment, action));
        // Levels below the element asked are -1. The combination has no index of its own, so it
        // yields three of them.
        EXPECT_EQ(std::vector<std::int32_t>({ pattern, segment, action }), std::vector<std::int32_t>({ -1, -1, -1 }));
        CTreeElement* third = combination->child(0)->child(1)->child(2);
        EXPECT_TRUE(third->getElementIndexes(pattern, segment, action));
        // Counted from zero: first pattern, second segment, third action. The second pattern
        // further down gives 1 and then -1 for both levels under it.
        EXPECT_EQ(std::vector<std::int32_t>({ pattern, segment, action }), std::vector<std::int32_t>({ 0, 1, 2 }));
        EXPECT_TRUE(combination->child(1)->getElementIndexes(pattern, segment, action));
        EXPECT_EQ(std::vector<std::int32_t>({ pattern, segment, action }), std::vector<std::int32_t>({ 1, -1, -1 }));

        std::string text;
        combination->child(0)->child(0)->child(0)->getElementPath(text);
        // An untitled element is named by its level and its index, and the parts run from the root
        // down to the element.
        EXPECT_EQ(text, "C || Pattern0 || Segment0 || Action0");
        // A titled segment is named by its title; an action never is.
        combination->child(0)->child(1)->title = "(segment)";
        third->title = "ignored";
        third->getElementInfo(text);
        // The string still held the path from before. The expected text shows no trace of it, so
        // the output is replaced and not appended to.
        EXPECT_EQ(text, "\r\nCombinationInfo: C || Pattern0 || (segment) || Action2");
        combination->title.clear();
        combination->getElementPath(text);
        // An untitled combination gets its level name without a number.
        EXPECT_EQ(text, "Combination");
    }

    // Fakes a destroyed parent in the middle of a living tree and checks that the climb stops
    // there, reports it and leaves the out values alone.
    TEST_F(ElementTest, AnIndexPathThroughADestroyedParentFailsWithItsLine)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 1 } });
        CTreeElement* segment = combination->child(0)->child(0);
        segment->title = "S";
        // A count at its top reads like a destroyed element's.
        AElement* pattern = combination->child(0);
        // The true count is kept so that it can be restored. Left at the top, the pattern would
        // not reach zero when the tree lets go of it.
        const std::int32_t held = pattern->getRefCount();
        while (pattern->getRefCount() != 0xFFFF)
            pattern->addRef();
        std::int32_t p = 7;
        std::int32_t s = 7;
        std::int32_t a = 7;
        // The line names the child of the destroyed parent.
        EXPECT_FALSE(segment->child(0)->getElementIndexes(p, s, a));
        // The action is asked, but the title in the line is that of the segment, because the
        // segment is the one whose parent looks destroyed.
        EXPECT_TRUE(traced(" invalid RefCount - parent of: \"S\""));
        // Still 7 in all three places: a failed climb writes none of the indexes, not even those
        // found before it stopped.
        EXPECT_EQ(std::vector<std::int32_t>({ p, s, a }), std::vector<std::int32_t>({ 7, 7, 7 }));
        // Gives the borrowed references back, one release for each addRef above.
        while (pattern->getRefCount() != held)
            pattern->release();
    }

    // A scale range follows from dividing step limits by the extrema of the stitches. The smallest
    // steps bound it from below, the largest from above.
    TEST_F(ElementTest, ScaleRangesFromStepLimitsAndExtrema)
    {
        struct CCase {
            const char* what;
            double extrema[4];
            double min;
            double max;
        };
        // Entries 0 and 1 of the extrema are the smallest steps, entries 2 and 3 the largest;
        // signs do not matter. In the second case the largest magnitude is 5, so the upper bound
        // is 100 / 5 = 20. With zero extrema there is nothing to divide by and the bound is 1000.
        const CCase cases[] = {
            { "no extrema: nothing limits", { 0, 0, 0, 0 }, 0.0, 1000.0 },
            { "largest steps 4 and 5 against 100", { -2, 1, -4, 5 }, 0.0, 20.0 },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.what);
            MMU::CRcPtr<CTreeElement> element(make(2));
            std::copy(std::begin(c.extrema), std::end(c.extrema), element->extremaX);
            // Starts at -1, which no case expects, so a bound left unwritten would fail the
            // comparison.
            double min = -1.0;
            double max = -1.0;
            element->getScaleRangeX(min, max);
            EXPECT_DOUBLE_EQ(min, c.min);
            EXPECT_DOUBLE_EQ(max, c.max);
        }

        // The minimum step against the smallest steps, from an inherited link.
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 1 } });
        // The limit is linked on the combination but asked for on the segment, so it has to be
        // found through the ancestors.
        combination->addControlLink(PARI::SEW_MIN_STEP_X,
            link(PARI::CParameterPtr(new PARI::CParameter(
                PARI::SEW_MIN_STEP_X, new PARI::CVariant(0.1F), new PARI::CVariant(0.1F), new PARI::CVariant(0.5F)))));
        CTreeElement* segment = combination->child(0)->child(0);
        const double extrema[4] = { -0.25, 2.0, -1.0, 1.0 };
        std::copy(std::begin(extrema), std::end(extrema), segment->extremaX);
        double min = 0.0;
        double max = 0.0;
        segment->getScaleRangeX(min, max);
        // The smallest magnitude of entries 0 and 1 is 0.25, which gives 0.1 / 0.25 = 0.4. The
        // tolerance is needed because 0.1F is not exactly 0.1 once widened to double. The upper
        // bound is 100 / 1 = 100.
        EXPECT_NEAR(min, 0.4, 1e-6);
        EXPECT_NEAR(max, 100.0, 1e-9);

        segment->getScaleRangeY(min, max);
        EXPECT_EQ(min, 0.0);
        // No extrema have been set for Y yet. The upper bound is then 100, where X without extrema
        // gives 1000.
        EXPECT_EQ(max, 100.0);
        const double extremaY[4] = { 0, 2.0, 0, 4.0 };
        std::copy(std::begin(extremaY), std::end(extremaY), segment->extremaY);
        // The parameter's value is 1 but its upper limit is 8, and the limit is what counts: 8 / 4
        // = 2 for the largest Y step of 4.
        combination->addControlLink(PARI::SEW_MAX_STEP_Y, link(intParameter(PARI::SEW_MAX_STEP_Y, 1, 0, 8)));
        segment->getScaleRangeY(min, max);
        EXPECT_EQ(min, 0.0);
        EXPECT_DOUBLE_EQ(max, 2.0);
    }

    // Covers ranges that fall back to built-in defaults, ranges taken from a link, and a range
    // whose minimum lies above its maximum.
    TEST_F(ElementTest, RangesWithDefaultsWarnAndReversedRangesFail)
    {
        MMU::CRcPtr<CTreeElement> element(make(3));
        double min = 0.0;
        double max = 0.0;
        EXPECT_TRUE(element->getMachineRangeY(min, max));
        EXPECT_EQ(min, -6.0);
        EXPECT_EQ(max, 6.0);
        EXPECT_TRUE(reports().empty()) << "no warning before the element is prepared";
        // Only a prepared element warns about a default. The Y range above was read before this
        // call and left the report list empty, so the single report below belongs to the X range.
        element->prepare(false);
        EXPECT_TRUE(element->getMachineRangeX(min, max));
        EXPECT_EQ(max, 4.5);
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].kind, 'W');
        EXPECT_EQ(reports()[0].code, 7);
        EXPECT_EQ(reports()[0].id, PARI::SEW_MACHINE_RANGE_X);
        EXPECT_EQ(reports()[0].text, "\r\nCombinationInfo: Segment");

        // Minimum and maximum are both 0. Such a range is narrow but not reversed, so it is
        // accepted.
        element->addControlLink(PARI::SEW_MACHINE_RANGE_Y, link(intParameter(PARI::SEW_MACHINE_RANGE_Y, 0, 0, 0)));
        EXPECT_TRUE(element->getMachineRangeY(min, max));
        // Raises the minimum to 3 while the maximum stays 0. The range is now reversed, and the
        // call fails with an error instead of a warning.
        element->getControlLinkParameter(PARI::SEW_MACHINE_RANGE_Y)->setDynamicMinValue(new PARI::CVariant(3));
        EXPECT_FALSE(element->getMachineRangeY(min, max));
        EXPECT_EQ(reports().back().kind, 'E');
        EXPECT_EQ(reports().back().code, 18);

        // The measure's link gives its range even while it holds no value.
        element->addControlLink(PARI::SEW_SCALE_MEASURE_Y,
            link(PARI::CParameterPtr(new PARI::CParameter(
                PARI::SEW_SCALE_MEASURE_Y, nullptr, new PARI::CVariant(1), new PARI::CVariant(6)))));
        // Out values that match neither limit, so 1 and 6 must have been read from the parameter.
        min = -7.0;
        max = -7.0;
        element->getScaleMeasureY(min, max);
        EXPECT_EQ(min, 1.0);
        EXPECT_EQ(max, 6.0);

        // Earlier warnings and the error are removed, so the one report counted below is the one
        // for the sewable range.
        factory.errors.reports.clear();
        EXPECT_TRUE(element->getSewableRange(min, max));
        EXPECT_EQ(min, -10000.0);
        EXPECT_EQ(max, 10000.0);
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].code, 9);
        EXPECT_EQ(reports()[0].id, PARI::SEW_RANGE_SEWABLE);
    }

    // The requested range is cut to the parameter's limits and rounded to three decimals before it
    // becomes the range in effect.
    TEST_F(ElementTest, ParameterRangesAreNarrowedAndRoundedToThousandths)
    {
        MMU::CRcPtr<CTreeElement> element(make(3));
        struct CCase {
            const char* what;
            PARI::CParameterPtr parameter;
            double min;
            double max;
            float dynamicMin;
            float dynamicMax;
        };
        // Rounding alone turns 0.12345 into 0.123 and 0.9876 into 0.988. With limits 0 to 1.5 the
        // request -3 to 2 is cut at both ends. The halves 0.0125 and -0.0125 move away from zero
        // to 0.013 and -0.013.
        const CCase cases[] = {
            { "no limits", floatParameter(PARI::SEW_BALANCE_X, 0.0F), 0.12345, 0.9876, 0.123F, 0.988F },
            { "limits 0 to 1.5",
                PARI::CParameterPtr(new PARI::CParameter(
                    PARI::SEW_BALANCE_X, new PARI::CVariant(0.0F), new PARI::CVariant(0.0F), new PARI::CVariant(1.5F))),
                -3.0, 2.0, 0.0F, 1.5F },
            { "halves away from zero", floatParameter(PARI::SEW_BALANCE_X, 0.0F), -0.0125, 0.0125, -0.013F, 0.013F },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.what);
            element->limitParameterRange(c.min, c.max, c.parameter);
            EXPECT_FLOAT_EQ(c.parameter->getMinValue()->getFloat(), c.dynamicMin);
            EXPECT_FLOAT_EQ(c.parameter->getMaxValue()->getFloat(), c.dynamicMax);
        }
        // An empty parameter pointer has to be tolerated. There is nothing to compare afterwards;
        // the call just has to return.
        element->limitParameterRange(0.0, 1.0, PARI::CParameterPtr());
    }

    // The property set does not exist until the first property is added and goes away with the
    // last one, so getPropertySet may be null at either end.
    TEST_F(ElementTest, PropertySetIsMadeOnDemandAndDroppedWhenEmpty)
    {
        MMU::CRcPtr<CTreeElement> element(make(2));
        // A null parameter is refused, and the refusal must not create an empty set.
        EXPECT_FALSE(element->addPropertyParameter(nullptr));
        EXPECT_EQ(element->getPropertySet(), nullptr);
        element->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 1).get());
        element->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 2).get());
        // Two adds under one id leave one entry, with the later value.
        EXPECT_EQ(element->getPropertyCount(), 1);
        EXPECT_EQ(valueOf(element->getProperty(PARI::SEW_MAX_SPEED)), 2);

        PARI::CRwParamSet more;
        more.addParameter(intParameter(PARI::SEW_MAX_SPEED, 3));
        more.addParameter(intParameter(PARI::SEW_BALANCE_X, 4));
        // Copying merges into the existing set: the speed is replaced by 3 and the balance is
        // added, which makes two entries.
        element->copyPropertySet(more);
        EXPECT_EQ(element->getPropertyCount(), 2);
        EXPECT_EQ(valueOf(element->getProperty(PARI::SEW_MAX_SPEED)), 3);

        EXPECT_TRUE(element->removePropertyParameter(PARI::SEW_MAX_SPEED));
        // The second removal of the same id finds nothing and says so with false.
        EXPECT_FALSE(element->removePropertyParameter(PARI::SEW_MAX_SPEED));
        EXPECT_TRUE(element->removePropertyParameter(PARI::SEW_BALANCE_X));
        EXPECT_EQ(element->getPropertySet(), nullptr);
    }

    // Takes a property and a linked parameter through the value layers: from temporary to user,
    // then a clear limited to one id, then the commit.
    TEST_F(ElementTest, TempValuesAreCommittedAndLayersCleared)
    {
        MMU::CRcPtr<CTreeElement> element(make(2));
        element->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 1, 0, 1000).get());
        element->getProperty(PARI::SEW_MAX_SPEED)->setTempInt(600);
        const PARI::CParameterPtr balance = intParameter(PARI::SEW_BALANCE_X, 0, -10, 10);
        balance->setTempInt(5);
        element->addControlLink(PARI::SEW_BALANCE_X, link(balance));

        element->saveParameterLayerTempToUser();
        // Both parameters are covered, although one is a property of the element and the other is
        // reached only through its control link.
        EXPECT_TRUE(balance->hasLayerValue(PARI::LAYER_USER));
        EXPECT_TRUE(element->getProperty(PARI::SEW_MAX_SPEED)->hasLayerValue(PARI::LAYER_USER));

        PARI::CRwParamSet changed;
        // The id at the end narrows the clearing to one parameter. The speed therefore keeps its
        // temporary value, and only the balance enters the set of changed parameters.
        element->clearParameterLayer(PARI::LAYER_TEMP, changed, PARI::SEW_BALANCE_X);
        EXPECT_FALSE(balance->hasLayerValue(PARI::LAYER_TEMP));
        EXPECT_TRUE(element->getProperty(PARI::SEW_MAX_SPEED)->hasLayerValue(PARI::LAYER_TEMP));
        EXPECT_EQ(changed.getSize(), 1);

        element->commitTemporaryValues(true);
        const PARI::CParameterPtr speed = element->getProperty(PARI::SEW_MAX_SPEED);
        // The commit has carried the temporary 600 into the default layer, where 1 stood before.
        EXPECT_EQ(speed->getValue(PARI::LAYER_DEFAULT, false)->getInt(), 600);
    }

    // Ids that the combination declares are listed apart from the element's own.
    TEST_F(ElementTest, KeyPartitionSeparatesTheIdsTheCombinationDeclares)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 1 } });
        combination->declared = { PARI::SEW_BALANCE_Y };
        CTreeElement* segment = combination->child(0)->child(0);
        // The three links share one parameter on purpose of the check: the ids they were added
        // under decide the partition, not the id of the parameter behind them.
        const PARI::CParameterPtr parameter = intParameter(PARI::SEW_BALANCE_Y, 1);
        segment->addControlLink(PARI::SEW_BALANCE_Y, link(parameter));
        segment->addControlLink(PARI::SEW_MAX_SPEED, link(parameter));
        segment->addControlLink(PARI::SEW_BALANCE_X, link(parameter));
        EXPECT_TRUE(segment->registerParameterKeys());
        EXPECT_EQ(segment->getCombinationControlInputKeys(), std::vector<PARI::PARAM_ID>({ PARI::SEW_BALANCE_Y }));
        EXPECT_EQ(segment->getOwnControlInputKeys(),
            std::vector<PARI::PARAM_ID>({ PARI::SEW_MAX_SPEED, PARI::SEW_BALANCE_X }));
        EXPECT_TRUE(segment->clearKeyLists());
        EXPECT_TRUE(segment->getOwnControlInputKeys().empty());
    }

    // A length mode counts as supported only when the property that activates it is present too,
    // on the element or on an ancestor.
    TEST_F(ElementTest, LengthModesNeedTheirActivityProperty)
    {
        const MMU::CRcPtr<CTreeElement> combination = tree({ { 1 } });
        CTreeElement* segment = combination->child(0)->child(0);
        EXPECT_FALSE(segment->isLengthModeSupported());
        segment->addPropertyParameter(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 5).get());
        EXPECT_FALSE(segment->isLengthModeSupported());
        combination->addPropertyParameter(boolParameter(PARI::SEW_LMS_IS_ACTIVE, false).get());
        // The property holds false and still switches the measurement on, because only its
        // presence is asked for.
        EXPECT_TRUE(segment->isLengthMeasurementActive()) << "the value is not read";
        EXPECT_TRUE(segment->isLengthModeSupported());
        // The activity property is still there, but with mode 2 it is not enough, so support
        // depends on the pair of mode and activity.
        segment->getProperty(PARI::SEW_LENGTH_CONTROL_MODE)->setTempInt(2);
        EXPECT_FALSE(segment->isLengthModeSupported());
        EXPECT_FALSE(segment->hasInitialWidth());
        EXPECT_FALSE(segment->isCombinationMode());
        // The flag is linked on the combination and read from the segment, so this answer climbs
        // the tree as well.
        combination->addControlLink(
            PARI::SEW_MODE_IS_COMBINATION, link(boolParameter(PARI::SEW_MODE_IS_COMBINATION, true)));
        EXPECT_TRUE(segment->isCombinationMode());
    }

} // namespace
} // namespace USP
