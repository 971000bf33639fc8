/*
 * Checks how a segment decides when its repetition ends and how many repeats a snapshot shows.
 * Each test puts properties on a segment and, where needed, on its pattern, combination or machine
 * link, runs the bind calls, and then reads the resulting condition, count or output parameter.
 * Order matters: properties must exist before the bind call that reads them, and measured values
 * are written only after binding, through the links and outputs it leaves behind. Table-driven
 * tests rebuild the tree for each row, so nothing set on the shared pattern or combination reaches
 * the next row.
 */
#include "usp/usp/csegment.h"

#include "parameters/pari/paramids.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/testing/csegmenttest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace USP {
namespace {

    using test::CProbeSegment;

    class SegmentRepeatTest : public test::CSegmentTest {
    protected:
        // A null condition is a valid outcome here and maps to "none", so the tables can state the
        // absence of a condition as just another name.
        static std::string nameOf(const RcRepeatConditionPtr& condition)
        {
            return condition ? condition->getName() : "none";
        }
    };

    TEST_F(SegmentRepeatTest, TheConditionFollowsTheChangeAndRepeatProperties)
    {
        // With both properties and no manual mode the two conditions are joined, and one property
        // alone gives its own condition. Manual mode changes only the row with both: change alone
        // still gives the change condition, but adding a count then leaves no condition at all.
        const struct {
            bool change;
            bool count;
            bool manual;
            const char* name;
        } cases[] = {
            { true, true, false, "EITHER SEGMENT REPEAT CONDITION OR SEGMENT CHANGE" },
            { false, true, false, "PARI::SEW_SEGMENT_REPEAT_REMAINDER" },
            { true, false, false, "PARI::SEW_SEGMENT_CHANGE" },
            { true, false, true, "PARI::SEW_SEGMENT_CHANGE" },
            { true, true, true, "none" },
            { false, false, false, "none" },
        };
        for (const auto& c : cases) {
            freshTree();
            if (c.manual) {
                // Manual mode needs both halves: the length control mode from the machine and the
                // active flag on the pattern. They are set before bindRepeatControls() so that the
                // decision can see them.
                machineLink(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 4));
                pattern->addPropertyParameter(boolParameter(PARI::SEW_MANUAL_IS_ACTIVE, true).get());
            }
            CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 1 } });
            if (c.change)
                segment->addPropertyParameter(boolParameter(PARI::SEW_SEGMENT_CHANGE, false).get());
            if (c.count)
                segment->addPropertyParameter(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 1, 0, 99).get());
            // The call succeeds in the "none" rows as well, so its result says nothing about
            // whether a condition exists; only the name comparison below does.
            ASSERT_TRUE(segment->bindRepeatControls());
            EXPECT_EQ(nameOf(segment->getMyRepeatCondition()), c.name)
                << c.change << c.count << (c.manual ? " manual" : "");
        }
    }

    TEST_F(SegmentRepeatTest, WithoutChangeOrCountThePendingConditionIsKept)
    {
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 1 } });
        segment->addPropertyParameter(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3, 0, 99).get());
        segment->bindRepeatControls();
        // Holding a counted reference keeps the first condition alive, so the address comparison
        // at the end cannot match a new object that happens to reuse its memory.
        const RcRepeatConditionPtr pending = segment->getPendingRepeatCondition();
        ASSERT_TRUE(pending);
        // With the count gone the segment has neither change nor count. createRepeatCondition()
        // must then report success and leave the pending condition alone instead of clearing or
        // rebuilding it.
        segment->removePropertyParameter(PARI::SEW_SEGMENT_REPEAT_COUNT);
        EXPECT_TRUE(segment->createRepeatCondition());
        EXPECT_EQ(segment->getPendingRepeatCondition().get(), pending.get());
    }

    TEST_F(SegmentRepeatTest, TheComparisonsUseTheirTolerances)
    {
        // The measured and the wanted length differ by 0.1: within the
        // length measurement's tolerance, beyond that of the counter and of
        // tapering.
        enum EKind { eLms, eMmCounter, eTapering };
        // The measured length is 10 in each row. For the millimetre counter 10.1 is too far away
        // while 10.005 is close enough, which puts its tolerance between 0.005 and 0.1.
        const struct {
            EKind kind;
            float wanted;
            bool fulfilled;
        } cases[] = {
            { eLms, 10.1F, true },
            { eMmCounter, 10.1F, false },
            { eMmCounter, 10.005F, true },
            { eTapering, 10.1F, false },
        };
        for (const auto& c : cases) {
            freshTree();
            CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 1 } });
            RcOperandPtr measured;
            RcOperandPtr wanted;
            switch (c.kind) {
            case eLms:
                pattern->addPropertyParameter(boolParameter(PARI::SEW_LMS_IS_ACTIVE, true).get());
                segment->addPropertyParameter(number(PARI::SEW_LMS_CURRENT_LENGTH, 10.0F).get());
                segment->addPropertyParameter(boolParameter(PARI::SEW_SEGMENT_CHANGE, false).get());
                // The wanted length of the length measurement comes in as the referenced Y extent,
                // not as a property as in the other two kinds.
                segment->setRefExtY(RcOperandPtr(new CConstantOperation(c.wanted)));
                segment->bindLms();
                // The link is dereferenced unchecked, so bindLms() has to run first. Writing the
                // length late also matters because linkLmsParameters() puts the scaled extent into
                // the same Temp layer.
                segment->getControlLinkParameter(PARI::SEW_LMS_CURRENT_LENGTH)->setTempFloat(10.0F);
                break;
            case eMmCounter:
                pattern->addPropertyParameter(boolParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, true).get());
                segment->addPropertyParameter(number(PARI::SEW_MM_COUNTER_AMOUNT, c.wanted).get());
                segment->linkScaleParameters();
                segment->bindCounters();
                // The counter compares against its temporary output, which exists only after
                // bindCounters(); SEW_MM_COUNTER_AMOUNT itself holds the wanted length.
                measured = segment->getStateOutput(PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
                measured->getParameter()->setTempFloat(10.0F);
                break;
            case eTapering:
                pattern->addPropertyParameter(boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true).get());
                segment->addPropertyParameter(number(PARI::SEW_SEGMENT_LENGTH, c.wanted).get());
                // Creates the accumulated length link, starting at 0, which the measured 10.0 is
                // written to below.
                segment->linkScaleParameters();
                segment->bindTapering();
                segment->getControlLinkParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH)->setTempFloat(10.0F);
                break;
            }
            // The comparisons run forwards along a Y scaler.
            segment->buildScalerY();
            ASSERT_TRUE(segment->bindRepeatControls());
            const RcRepeatConditionPtr condition = segment->getMyRepeatCondition();
            ASSERT_TRUE(condition) << c.kind;
            EXPECT_EQ(condition->isFulfilled(), c.fulfilled) << c.kind << " " << c.wanted;
        }
    }

    TEST_F(SegmentRepeatTest, TaperingWithASegmentChangeKeepsTheComposedCondition)
    {
        pattern->addPropertyParameter(boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true).get());
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 1 } });
        segment->addPropertyParameter(number(PARI::SEW_SEGMENT_LENGTH, 5.0F).get());
        segment->addPropertyParameter(boolParameter(PARI::SEW_SEGMENT_CHANGE, false).get());
        segment->linkScaleParameters();
        segment->bindTapering();
        segment->bindRepeatControls();
        EXPECT_EQ(nameOf(segment->getMyRepeatCondition()), "EITHER SEGMENT REPEAT CONDITION OR SEGMENT CHANGE");
        // Nothing has been sewn yet: the accumulated length is 0 against a wanted 5, and the
        // change flag is false, so neither side of the composed condition holds.
        EXPECT_FALSE(segment->getMyRepeatCondition()->isFulfilled());
        // Only the change flag moves, while the length stays short of 5. The condition must
        // therefore be an "or" of its two parts.
        segment->getControlLinkParameter(PARI::SEW_SEGMENT_CHANGE)->setTempBool(true);
        EXPECT_TRUE(segment->getMyRepeatCondition()->isFulfilled()) << "the change key ends it";
    }

    TEST_F(SegmentRepeatTest, TheSnapshotCount)
    {
        // A count of -1 means that the row adds no count property. A segment change without a
        // count then shows 10, a segment with neither shows 1, and a given count of 3 is shown as
        // it is.
        const struct {
            bool change;
            std::int32_t count;
            std::int32_t shown;
        } cases[] = { { true, -1, 10 }, { false, -1, 1 }, { true, 3, 3 } };
        for (const auto& c : cases) {
            freshTree();
            CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 1 } });
            if (c.change)
                segment->addPropertyParameter(boolParameter(PARI::SEW_SEGMENT_CHANGE, false).get());
            if (c.count >= 0)
                segment->addPropertyParameter(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, c.count).get());
            // Starting at -1 makes the expected 0.0 prove that the call writes the length even
            // when it has none to report.
            double length = -1.0;
            EXPECT_EQ(segment->getRepeatCountSnapshot(length), c.shown) << c.change << " " << c.count;
            EXPECT_EQ(length, 0.0);
        }
    }

    TEST_F(SegmentRepeatTest, TheSnapshotCountOfManualCountedAndProgrammedLengths)
    {
        // The segment is 4 long in Y (two steps of 2), its Y scale 1.
        const auto supportedMode = [this](std::int32_t mode, PARI::PARAM_ID active) {
            combination->addPropertyParameter(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, mode).get());
            pattern->addPropertyParameter(boolParameter(active, true).get());
        };
        // For the lengths, the ratio is the wanted length over the extent of 4 and the count is
        // its whole part plus one: 10 / 4 = 2.5 gives 3, 20 / 4 = 5 gives 6, and 9 / 4 = 2.25
        // gives 3.
        const struct {
            const char* what;
            std::function<void(CProbeSegment&)> give;
            std::int32_t count;
            double length;
        } cases[] = {
            { "manual with a repeat count",
                [&](CProbeSegment& s) {
                    machineLink(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 4));
                    pattern->addPropertyParameter(boolParameter(PARI::SEW_MANUAL_IS_ACTIVE, true).get());
                    s.addPropertyParameter(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3).get());
                },
                1, 0.0 },
            { "manual with a segment change and no length scale",
                [&](CProbeSegment& s) {
                    machineLink(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 4));
                    pattern->addPropertyParameter(boolParameter(PARI::SEW_MANUAL_IS_ACTIVE, true).get());
                    s.addPropertyParameter(boolParameter(PARI::SEW_SEGMENT_CHANGE, false).get());
                },
                4, 0.0 },
            { "stitch counter, its mode supported: the Default",
                [&](CProbeSegment& s) {
                    supportedMode(2, PARI::SEW_STITCH_COUNTER_IS_ACTIVE);
                    const PARI::CParameterPtr amount = intParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 7);
                    s.addPropertyParameter(amount.get());
                    // The Temp layer gets a different number from the Default, so the expected 7
                    // shows which layer was read.
                    s.getProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)->setTempInt(9);
                },
                7, 0.0 },
            { "stitch counter otherwise: the effective value",
                [&](CProbeSegment& s) {
                    s.addPropertyParameter(intParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 7).get());
                    s.getProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)->setTempInt(9);
                },
                9, 0.0 },
            { "millimetres, their mode supported: the Default over the extent",
                [&](CProbeSegment& s) {
                    supportedMode(6, PARI::SEW_MM_COUNTER_IS_ACTIVE);
                    s.addPropertyParameter(number(PARI::SEW_MM_COUNTER_AMOUNT, 10.0F).get());
                    // The link carries 20 while the property carries 10, so a count taken from the
                    // link would be 6 instead of 3.
                    s.addControlLink(PARI::SEW_MM_COUNTER_AMOUNT, link(number(PARI::SEW_MM_COUNTER_AMOUNT, 20.0F)));
                },
                3, 2.5 },
            { "millimetres otherwise: the link's value over the extent",
                [&](CProbeSegment& s) {
                    s.addPropertyParameter(number(PARI::SEW_MM_COUNTER_AMOUNT, 10.0F).get());
                    s.addControlLink(PARI::SEW_MM_COUNTER_AMOUNT, link(number(PARI::SEW_MM_COUNTER_AMOUNT, 20.0F)));
                },
                6, 5.0 },
            { "a programmed segment length over the height",
                [&](CProbeSegment& s) {
                    s.addControlLink(PARI::SEW_SEGMENT_LENGTH, link(number(PARI::SEW_SEGMENT_LENGTH, 9.0F)));
                },
                3, 2.25 },
        };
        for (const auto& c : cases) {
            freshTree();
            // The steps are relative, so the two moves of 2 add up to the extent of 4 that the
            // expected ratios are based on.
            CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 2 }, { 0, 2 } });
            c.give(*segment);
            double x = 0.0;
            // The extents must be computed after the row's properties are in place and before the
            // snapshot divides by them.
            segment->computeExtents(x);
            segment->setScalerY(RcOperandPtr(new CConstantOperation(1.0)));
            double length = -1.0;
            EXPECT_EQ(segment->getRepeatCountSnapshot(length), c.count) << c.what;
            EXPECT_DOUBLE_EQ(length, c.length) << c.what;
        }
    }

    TEST_F(SegmentRepeatTest, CounterLinksAndOutputs)
    {
        machineLink(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 2));
        CProbeSegment* counted = addSegment({ { 0, 0 }, { 0, 1 } });
        counted->addPropertyParameter(intParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 5).get());
        counted->bindCounters();
        // Binding gives the programmed amount a lower limit of 1.
        EXPECT_EQ(counted->getProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)->getMinValue()->getInt(), 1);
        const PARI::CParameterPtr temp = counted->getStateOutputParameter(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
        ASSERT_TRUE(temp);
        EXPECT_EQ(valueOf(temp), 1);
        EXPECT_EQ(temp->getMaxValue()->getInt(), 9999);
        const auto* mode = static_cast<CControlLink*>(combination->getControlLink(PARI::SEW_LENGTH_CONTROL_MODE).get());
        // Each bound counter registers once with the shared mode link: one observer after the
        // first segment, two after the second.
        EXPECT_EQ(mode->getObserverCount(), 1u);

        CProbeSegment* measured = addSegment({ { 0, 0 }, { 0, 1 } });
        measured->addPropertyParameter(number(PARI::SEW_MM_COUNTER_AMOUNT, 50.0F).get());
        measured->linkScaleParameters();
        measured->bindCounters();
        const PARI::CParameterPtr mm = measured->getStateOutputParameter(PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
        ASSERT_TRUE(mm);
        EXPECT_DOUBLE_EQ(mm->getMinValue()->getDouble(), -10000.0);
        EXPECT_EQ(mode->getObserverCount(), 2u);

        // Both segments have to be released before the shared link is free of observers; a
        // registration left behind would show up as a count above 0.
        counted->unprepareNow();
        measured->unprepareNow();
        EXPECT_EQ(mode->getObserverCount(), 0u) << "the release takes every registration back";
    }

} // namespace
} // namespace USP
