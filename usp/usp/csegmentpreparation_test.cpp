/*
 * Drives a segment of a small element tree through preparation, release and its reactions to
 * changed control links. The tests add segments as point lists to the fixture's pattern, attach
 * property parameters, then either run prepare as a whole or call single binding steps in the
 * order they depend on each other. A change is imitated in two moves: the linked parameter gets a
 * temporary value, then onControlLinkChanged is called with its id. Results are read back from
 * links and operands, from the calls the notifier recorded and from the reports. Table-driven
 * tests call freshTree for each row, so rows do not share elements.
 */
#include "usp/usp/csegment.h"

#include "parameters/pari/cparamidkeyset.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/testing/csegmenttest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace USP {
namespace {

    using test::CProbeSegment;

    // Supplies the machine ranges that the tests of a full preparation set up first, and a way to
    // count an element's links. Tests that call single binding steps do without machine() and link
    // just the parameters they need.
    class SegmentPreparationTest : public test::CSegmentTest {
    protected:
        // The machine's side of a tree that can be prepared.
        void machine()
        {
            // The X range is a control link and the sewable range a state output; the sewable one
            // is narrower by 0.5 at both ends.
            machineLink(number(PARI::SEW_MACHINE_RANGE_X, 0.0F, -4.5F, 4.5F));
            machineOutput(number(PARI::SEW_RANGE_SEWABLE, 0.0F, -4.0F, 4.0F));
        }
        // Counts through the element's own collectors, so a zero after the release also covers ids
        // that no test names one by one.
        static std::size_t linkCount(const AElement& element, bool stateOutputs)
        {
            PARI::CParamIdKeySet ids;
            if (stateOutputs)
                element.collectStateOutputIds(ids, false);
            else
                element.collectControlLinkIds(ids, false);
            std::vector<PARI::PARAM_ID> listed;
            ids.toVector(listed);
            return listed.size();
        }
        static const CControlLink* linkOf(const AElement& element, PARI::PARAM_ID id)
        {
            return static_cast<const CControlLink*>(element.getControlLink(id).get());
        }
    };

    // Checks the same set of results twice, once bound and once released, so a binding step whose
    // counterpart is missing in the release shows up as a leftover link, scaler, key or observer.
    TEST_F(SegmentPreparationTest, APreparedSegmentIsBoundAndItsReleaseUnbindsIt)
    {
        machine();
        // The mode is linked on the machine side and not on the segment, so the segment has to
        // find it further up the tree and observe it there.
        const PARI::CParameterPtr mode = machineLink(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 1));
        // The points span X from -1 to 1 and Y from 0 to 2, so both axes have an extent that can
        // be scaled.
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 1, 2 }, { -1, 2 } });
        // The four segment properties give the binding steps for change, repeat count, dynamic
        // feed and measured length something to link; without them the checks on those ids below
        // would fail.
        segment->addPropertyParameter(boolParameter(PARI::SEW_SEGMENT_CHANGE, false).get());
        segment->addPropertyParameter(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3, 0, 99).get());
        segment->addPropertyParameter(number(PARI::SEW_DYNAMIC_FEED_RANGE, 2.0F, 2.0F, 6.0F).get());
        segment->addPropertyParameter(number(PARI::SEW_LMS_CURRENT_LENGTH, 0.0F).get());
        pattern->addPropertyParameter(boolParameter(PARI::SEW_LMS_IS_ACTIVE, true).get());

        // On failure the first report is printed, which names the step that stopped the
        // preparation.
        ASSERT_TRUE(segment->prepare(false)) << (reports().empty() ? "" : reports().front().text);
        EXPECT_TRUE(segment->isPrepared());
        EXPECT_TRUE(segment->getScalerX());
        EXPECT_TRUE(segment->getScalerY());
        EXPECT_TRUE(segment->getTranslatorX());
        EXPECT_TRUE(segment->getMyRepeatCondition());
        for (PARI::PARAM_ID id : { PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y, PARI::SEW_OFFSET_X, PARI::SEW_SEGMENT_CHANGE,
                 PARI::SEW_SEGMENT_REPEAT_COUNT, PARI::SEW_LMS_CURRENT_LENGTH, PARI::SEW_DYNAMIC_FEED_RANGE })
            EXPECT_TRUE(segment->getControlLink(id)) << id;
        for (PARI::PARAM_ID id :
            { PARI::SEW_SEGMENT_SCALE_X, PARI::SEW_SEGMENT_OFFSET_X, PARI::SEW_SEGMENT_REPEAT_REMAINDER })
            EXPECT_TRUE(segment->getStateOutput(id)) << id;
        EXPECT_FALSE(segment->getOwnControlInputKeys().empty()) << "the key lists are the last step";
        EXPECT_NE(notifier.last('R', PARI::SEW_SCALE_X), nullptr) << "the X range is published";
        // The link belongs to the combination and stays there when the segment is released, so the
        // same pointer serves for both counts: 1 while the segment observes the mode, 0
        // afterwards. The cast is needed because getControlLink does not hand out the concrete
        // link type that has getObserverCount.
        const auto* observed
            = static_cast<const CControlLink*>(combination->getControlLink(PARI::SEW_LENGTH_CONTROL_MODE).get());
        EXPECT_EQ(observed->getObserverCount(), 1u);
        double width = 0.0;
        EXPECT_TRUE(segment->getWidth(width));

        // From here on the width is no longer available either: getWidth has to return false
        // instead of delivering a value from the bound state.
        EXPECT_TRUE(segment->unprepareNow());
        EXPECT_EQ(linkCount(*segment, false), 0u);
        EXPECT_EQ(linkCount(*segment, true), 0u);
        EXPECT_FALSE(segment->getScalerX());
        EXPECT_FALSE(segment->getMyRepeatCondition());
        EXPECT_FALSE(segment->getWidth(width));
        EXPECT_TRUE(segment->getOwnControlInputKeys().empty());
        EXPECT_EQ(observed->getObserverCount(), 0u);
        EXPECT_EQ(assertions(), 0u);
        (void)mode;
    }

    // Two failures at different depths show both sides of the rule: later steps leave no trace,
    // while the results of earlier steps remain until the release.
    TEST_F(SegmentPreparationTest, ThePreparationStopsAtTheFirstFailingStep)
    {
        machine();
        // One point is too few for a segment, so the check of the values fails before the scale
        // links are made.
        CProbeSegment* single = addSegment({ { 0, 0 } });
        EXPECT_FALSE(single->prepare(false));
        EXPECT_EQ(reported('E', USPI::eErrorSegmentActionCount).size(), 1u);
        EXPECT_FALSE(single->getControlLink(PARI::SEW_SCALE_X)) << "nothing after the value check";

        // A dynamic feed without a Y extent stops in step 8: the ranges of
        // step 13 are never published.
        freshTree();
        // The new tree starts without the machine ranges, so they are added again; otherwise the
        // preparation could fail for a different reason than the one tested.
        machine();
        pattern->addPropertyParameter(boolParameter(PARI::SEW_LMS_IS_ACTIVE, true).get());
        // The Y extent is a millionth and not zero, which pins down that a tiny extent counts as
        // no extent and is not used as a divisor.
        CProbeSegment* flat = addSegment({ { 0, 0 }, { 1, 0.000001F } });
        flat->addPropertyParameter(number(PARI::SEW_DYNAMIC_FEED_RANGE, 2.0F, 2.0F, 6.0F).get());
        EXPECT_FALSE(flat->prepare(false));
        const auto errors = reported('E', USPI::eErrorSegmentScalingY);
        ASSERT_EQ(errors.size(), 1u);
        // The scaling error carries the id of the dynamic feed, the property that asked for the
        // scaling, and not the id of a scale parameter.
        EXPECT_EQ(errors[0].id, PARI::SEW_DYNAMIC_FEED_RANGE);
        EXPECT_EQ(notifier.last('R', PARI::SEW_SCALE_X), nullptr);
        EXPECT_TRUE(flat->getControlLink(PARI::SEW_DYNAMIC_FEED_RANGE)) << "the steps done stay until the release";
    }

    // Either kind of length measurement, LMS or the MM counter, is enough to make the dynamic feed
    // usable. Without both, the property is ignored with a warning.
    TEST_F(SegmentPreparationTest, ADynamicFeedNeedsTheLengthMeasurement)
    {
        // An id of -1 means that no measurement is switched on, the one row that expects a
        // warning.
        const struct {
            PARI::PARAM_ID upwards;
            std::size_t warnings;
        } cases[] = { { -1, 1 }, { PARI::SEW_LMS_IS_ACTIVE, 0 }, { PARI::SEW_MM_COUNTER_IS_ACTIVE, 0 } };
        for (const auto& c : cases) {
            freshTree();
            // The switch is set on the combination, not on the segment or its pattern, so the
            // check must search all the way up to find it.
            if (c.upwards >= 0)
                combination->addPropertyParameter(boolParameter(c.upwards, true).get());
            CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 2 } });
            segment->addPropertyParameter(number(PARI::SEW_DYNAMIC_FEED_RANGE, 2.0F, 2.0F, 6.0F).get());
            // The result is true in all three rows: an ignored property is reported but does not
            // stop the preparation.
            EXPECT_TRUE(segment->checkDynamicFeed()) << "without the link there is nothing more to do";
            const auto warnings = reported('W', USPI::eWarningPropertyIgnored);
            ASSERT_EQ(warnings.size(), c.warnings) << c.upwards;
            if (!warnings.empty()) {
                // The warning ends with the segment's own description, so the expected text is
                // built from getElementInfo and does not depend on its format.
                std::string info;
                segment->getElementInfo(info);
                EXPECT_EQ(warnings[0].id, PARI::SEW_DYNAMIC_FEED_RANGE);
                EXPECT_EQ(warnings[0].text, "\r\n --> this property needs SEW_LMS_IS_ACTIVE\r\n" + info);
            }
        }
    }

    // The Y scaler has to give the large scale only when mode 1 is set and the snapshot is off;
    // each condition is broken on its own to show that both count.
    TEST_F(SegmentPreparationTest, ADynamicFeedScalesItsWholeRangeOnlyInModeOneOutsideTheSnapshot)
    {
        const PARI::CParameterPtr mode = machineLink(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 1));
        const PARI::CParameterPtr snapshot = machineOutput(boolParameter(PARI::SEW_SNAPSHOT_MODE, false));
        pattern->addPropertyParameter(boolParameter(PARI::SEW_LMS_IS_ACTIVE, true).get());
        // The segment runs downwards to Y = -2. The expected scales agree with a positive extent
        // of 2: the upper end gives 6.0 / 2 = 3.0 and the current value 2.0 / 2 = 1.0.
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, -2 } });
        segment->addPropertyParameter(number(PARI::SEW_DYNAMIC_FEED_RANGE, 2.0F, 2.0F, 6.0F).get());
        double startX = 0.0;
        // The order matters: checkDynamicFeed needs the extent to work out a scale and the feed's
        // link to have anything to scale.
        segment->computeExtents(startX);
        segment->bindLms();
        ASSERT_TRUE(segment->checkDynamicFeed());
        EXPECT_DOUBLE_EQ(operand(segment->getScalerY()), 3.0);
        // No binding step is repeated after the change, so the scaler must take the mode and the
        // snapshot into account when it is evaluated, not when it is built.
        mode->setTempInt(2);
        EXPECT_DOUBLE_EQ(operand(segment->getScalerY()), 1.0);
        // Mode 1 is restored first, so the snapshot alone explains the drop to 1.0.
        mode->setTempInt(1);
        snapshot->setTempBool(true);
        EXPECT_DOUBLE_EQ(operand(segment->getScalerY()), 1.0);
    }

    // Selective balance needs two things, a balance property to adjust and a segment that can take
    // up the balance. Each lack has its own warning, and neither makes the check fail.
    TEST_F(SegmentPreparationTest, SelectiveBalanceWarnings)
    {
        const std::string noBalance = "\r\nReason: Segment has selective balance but there is no balance property "
                                      "(SEW_BALANCE_X) to adjust the balance value.\r\n";
        const std::string noAction = "\r\nReason: Segment has selective balance and needs at least one action in "
                                     "this or in an other segment which can be balanced.\r\n";
        CProbeSegment* first = addSegment({ { 0, 0 }, { 1, 1 } });
        CProbeSegment* second = addSegment({ { 0, 0 }, { 1, 1 } });
        // Both segments carry the property, which leaves none in the pattern that could be
        // balanced and so triggers the second warning.
        for (CProbeSegment* segment : { first, second })
            segment->addPropertyParameter(boolParameter(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X, true).get());
        EXPECT_TRUE(first->checkSelectiveBalance());
        std::string info;
        first->getElementInfo(info);
        const auto warnings = reported('W', USPI::eWarningCollaborationProperty);
        // The order is part of the check: the missing balance property comes first, the missing
        // action second.
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_EQ(warnings[0].text, info + noBalance);
        EXPECT_EQ(warnings[1].text, info + noAction);
        EXPECT_EQ(warnings[1].id, PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X);
        // The state output is there in spite of both warnings.
        EXPECT_TRUE(first->getStateOutput(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X));

        // A balance on the pattern and a segment without selective balance
        // leave nothing to warn about.
        freshTree();
        // The value 0.0 is enough, because the check asks whether the property exists and not how
        // large it is. This half uses Y, so both axes are covered.
        pattern->addPropertyParameter(number(PARI::SEW_BALANCE_Y, 0.0F).get());
        CProbeSegment* y = addSegment({ { 0, 0 }, { 1, 1 } });
        // This plain segment is the one that can be balanced; without it the second warning would
        // appear.
        addSegment({ { 0, 0 }, { 1, 1 } });
        y->addPropertyParameter(boolParameter(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y, true).get());
        EXPECT_TRUE(y->checkSelectiveBalance());
        EXPECT_TRUE(reports().empty());
    }

    // When the count changes during sewing, the repetitions already done stay done, and only the
    // rest is adapted to the new count.
    TEST_F(SegmentPreparationTest, TheRemainderFollowsTheRepeatCount)
    {
        // The done part is from minus remainder, and the expected value is to minus that part: 3
        // with 2 left has 1 done, so a count of 5 leaves 4. For 3 with 1 left and a new count of
        // 1, the sum would be -1, yet 1 is expected; a new count of 0 gives 0.
        const struct {
            std::int32_t from;
            std::int32_t remainder;
            std::int32_t to;
            std::int32_t expected;
        } cases[] = { { 3, 2, 5, 4 }, { 5, 4, 2, 1 }, { 3, 1, 1, 1 }, { 2, 2, 3, 3 }, { 3, 2, 0, 0 } };
        for (const auto& c : cases) {
            freshTree();
            CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 1 } });
            segment->addPropertyParameter(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, c.from, 0, 99).get());
            segment->bindRepeatControls();
            const PARI::CParameterPtr remainder = segment->getStateOutputParameter(PARI::SEW_SEGMENT_REPEAT_REMAINDER);
            ASSERT_TRUE(remainder);
            // The pass being sewn is not counted as remaining, so a count of 3 starts with a
            // remainder of 2. The upper limit of 99 is that of the count.
            EXPECT_EQ(valueOf(remainder), c.from - 1);
            EXPECT_EQ(remainder->getMaxValue()->getInt(), 99);
            // Setting the value directly stands for the progress of sewing, before the new count
            // arrives through the link.
            remainder->setTempInt(c.remainder);
            segment->getControlLinkParameter(PARI::SEW_SEGMENT_REPEAT_COUNT)->setTempInt(c.to);
            segment->onControlLinkChanged(PARI::SEW_SEGMENT_REPEAT_COUNT);
            const test::CNotified* published = notifier.last('S', PARI::SEW_SEGMENT_REPEAT_REMAINDER);
            ASSERT_NE(published, nullptr);
            EXPECT_EQ(published->value, c.expected) << c.from << " -> " << c.to << " with " << c.remainder;
            EXPECT_NE(notifier.last('N', PARI::SEW_SEGMENT_REPEAT_REMAINDER), nullptr);
        }
        freshTree();
        CProbeSegment* none = addSegment({ { 0, 0 }, { 0, 1 } });
        // A count of 0 is the edge of the count minus one rule: the remainder has to be 0 and not
        // -1.
        none->addPropertyParameter(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 0, 0, 99).get());
        none->bindRepeatControls();
        EXPECT_EQ(valueOf(none->getStateOutputParameter(PARI::SEW_SEGMENT_REPEAT_REMAINDER)), 0);
    }

    // The measured length is added to an offset that is taken only while this segment is the
    // current one. Computing it again later would add lengths that the cutting space already
    // contains.
    TEST_F(SegmentPreparationTest, AMeasuredLengthMovesTheCuttingSpaceOnlyOutsideTheSnapshot)
    {
        machineLink(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 5));
        const PARI::CParameterPtr snapshot = machineOutput(boolParameter(PARI::SEW_SNAPSHOT_MODE, true));
        const PARI::CParameterPtr cutting = machineLink(number(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 3.0F));
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 1 } });
        segment->addPropertyParameter(boolParameter(PARI::SEW_SEGMENT_CHANGE, false).get());
        segment->addPropertyParameter(number(PARI::SEW_LMS_CURRENT_LENGTH, 0.0F).get());
        // The reference extent is set by hand because computeExtents is not called here.
        segment->setRefExtY(RcOperandPtr(new CConstantOperation(1.0)));
        segment->bindLms();
        segment->bindRepeatControls();
        segment->getControlLinkParameter(PARI::SEW_LMS_CURRENT_LENGTH)->setTempFloat(7.0F);

        // With the snapshot on, the cutting space must stay at 3.0 and nothing may be sent; the
        // empty call list also shows that the two binding steps above sent nothing.
        segment->onControlLinkChanged(PARI::SEW_LMS_CURRENT_LENGTH);
        EXPECT_DOUBLE_EQ(read(cutting), 3.0);
        EXPECT_TRUE(notifier.calls.empty());

        for (PARI::PARAM_ID other : { PARI::SEW_MAX_SPEED, PARI::SEW_BALANCE_X })
            segment->onControlLinkChanged(other);
        EXPECT_TRUE(notifier.calls.empty()) << "ids the segment does not handle";

        snapshot->setTempBool(false);
        // Index 0 is this segment, the only one in the pattern. The offset becomes 3.0 - 1.0 =
        // 2.0, and with the length 7.0 the cutting space is 9.0.
        notifier.currentSegment = 0;
        segment->onControlLinkChanged(PARI::SEW_LMS_CURRENT_LENGTH);
        EXPECT_NEAR(read(cutting), 3.0 - 1.0 + 7.0, 1e-4) << "the current segment's offset and the length";
        ASSERT_NE(notifier.last('C', PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH), nullptr);

        // Another segment is sewn: the offset stays the one this segment
        // had while it was current.
        notifier.currentSegment = 3;
        // The kept offset gives 2.0 + 8.0 = 10.0. Taking it anew from the cutting space of 9.0
        // would give 9.0 - 1.0 + 8.0 = 16.0.
        segment->getControlLinkParameter(PARI::SEW_LMS_CURRENT_LENGTH)->setTempFloat(8.0F);
        segment->onControlLinkChanged(PARI::SEW_LMS_CURRENT_LENGTH);
        EXPECT_NEAR(read(cutting), 2.0 + 8.0, 1e-4);
    }

    TEST_F(SegmentPreparationTest, ASegmentDoneEndsTheFunctionChainOfASiblingPattern)
    {
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 1 } });
        // Before the pattern has a sibling index and a function chain, the end of a segment must
        // send nothing.
        segment->onSegmentDone();
        EXPECT_TRUE(notifier.calls.empty());
        pattern->addControlLink(
            PARI::SEW_PATTERN_SIBLING_INDEX, link(intParameter(PARI::SEW_PATTERN_SIBLING_INDEX, 1)));
        const PARI::CParameterPtr chain = boolParameter(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, true);
        pattern->addControlLink(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, link(chain));
        segment->onSegmentDone();
        // The end of the chain is a request with the value 0, sent through the notifier.
        const test::CNotified* ended = notifier.last('C', PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
        ASSERT_NE(ended, nullptr);
        EXPECT_EQ(ended->value, 0.0);
        EXPECT_EQ(valueOf(chain), 1) << "the chain's own parameter is the processor's to change";
    }

    TEST_F(SegmentPreparationTest, ASegmentChangeStepsTheStitchCounter)
    {
        machineLink(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 2));
        // The recording is marked as finished, so the change is handled as sewing and not as
        // programming of the pattern.
        machineOutput(boolParameter(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, true));
        pattern->addPropertyParameter(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 2).get());
        pattern->addPropertyParameter(boolParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true).get());
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 1 } });
        segment->addPropertyParameter(boolParameter(PARI::SEW_SEGMENT_CHANGE, false).get());
        segment->addPropertyParameter(intParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 5).get());
        // The counters are bound first and the change link second; both must exist before the
        // change is played in below.
        segment->bindCounters();
        segment->bindRepeatControls();
        const PARI::CParameterPtr temp = segment->getStateOutputParameter(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);

        segment->getControlLinkParameter(PARI::SEW_SEGMENT_CHANGE)->setTempBool(true);
        segment->onControlLinkChanged(PARI::SEW_SEGMENT_CHANGE);
        // An assertion and not an expectation, because the next lines index the call list up to 2
        // and must not run on a shorter one.
        ASSERT_GE(notifier.calls.size(), 4u);
        EXPECT_EQ(notifier.calls[0].kind, 'S');
        EXPECT_EQ(notifier.calls[0].value, 2.0) << "one stitch more";
        EXPECT_EQ(notifier.calls[2].kind, 'C');
        EXPECT_EQ(notifier.calls[2].id, PARI::SEW_STITCH_COUNTER_AMOUNT);
        EXPECT_EQ(notifier.calls[2].value, 1.0);
        // Without programming sequences to count down the counter restarts,
        // held at its minimum of 1.
        EXPECT_EQ(notifier.last('S', PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP)->value, 1.0);
        EXPECT_EQ(valueOf(temp), 1);

        temp->setTempInt(4);
        EXPECT_TRUE(segment->resetCounters(0));
        EXPECT_EQ(valueOf(temp), 1) << "back to its minimum";
    }

    // The feed starts at 4.0, between the limits 2.0 and 6.0, so both moves are visible: mode 5
    // sets the lower end, mode 1 the upper end.
    TEST_F(SegmentPreparationTest, TheLengthControlModeSetsTheDynamicFeed)
    {
        const PARI::CParameterPtr mode = machineLink(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 5));
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 1 } });
        segment->addPropertyParameter(number(PARI::SEW_DYNAMIC_FEED_RANGE, 4.0F, 2.0F, 6.0F).get());
        segment->bindLms();
        const PARI::CParameterPtr feed = segment->getControlLinkParameter(PARI::SEW_DYNAMIC_FEED_RANGE);
        segment->onControlLinkChanged(PARI::SEW_LENGTH_CONTROL_MODE);
        EXPECT_DOUBLE_EQ(read(feed), 2.0);
        mode->setTempInt(1);
        segment->onControlLinkChanged(PARI::SEW_LENGTH_CONTROL_MODE);
        EXPECT_DOUBLE_EQ(read(feed), 6.0);
    }

    // Covers the branches of isLengthControlSatisfied. The segment is never bound, so it has no
    // link for the measured length, and a row that depends on that link gives false.
    TEST_F(SegmentPreparationTest, WhetherTheLengthControlIsSatisfied)
    {
        // In both number columns -1 means left out. The last three rows differ only in the
        // sequences: no link and 2 are satisfied, while 0 falls back to the measured length and
        // fails.
        const struct {
            PARI::PARAM_ID active;
            std::int32_t sequences;
            bool satisfied;
        } cases[] = {
            { -1, -1, false },
            { PARI::SEW_STITCH_COUNTER_IS_ACTIVE, -1, true },
            { PARI::SEW_LMS_IS_ACTIVE, -1, false },
            { PARI::SEW_MM_COUNTER_IS_ACTIVE, -1, true },
            { PARI::SEW_MM_COUNTER_IS_ACTIVE, 2, true },
            { PARI::SEW_MM_COUNTER_IS_ACTIVE, 0, false },
        };
        for (const auto& c : cases) {
            freshTree();
            if (c.active >= 0)
                pattern->addPropertyParameter(boolParameter(c.active, true).get());
            if (c.sequences >= 0)
                machineLink(intParameter(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES, c.sequences));
            CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 1 } });
            EXPECT_EQ(segment->isLengthControlSatisfied(), c.satisfied) << c.active << " " << c.sequences;
        }
    }

    TEST_F(SegmentPreparationTest, ResettingTheSegmentClearsItsMeasuredLengths)
    {
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 1 } });
        segment->addPropertyParameter(number(PARI::SEW_MM_COUNTER_AMOUNT, 50.0F).get());
        // Comes before bindCounters, because the counter observes the accumulated length and can
        // only find a link that already exists.
        segment->linkScaleParameters();
        segment->bindCounters();
        const PARI::CParameterPtr measured = segment->getStateOutputParameter(PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
        const PARI::CParameterPtr accumulated = segment->getControlLinkParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
        accumulated->setTempFloat(12.5F);
        segment->onControlLinkChanged(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
        EXPECT_NEAR(read(measured), 12.5, 1e-6) << "the counter follows the accumulated length";

        // Emptied so that the 'N' call checked below must come from the reset and not from the
        // length change above.
        notifier.calls.clear();
        segment->resetSegmentState();
        EXPECT_DOUBLE_EQ(read(measured), 0.0);
        EXPECT_DOUBLE_EQ(read(accumulated), 0.0);
        EXPECT_NE(notifier.last('N', PARI::SEW_MM_COUNTER_AMOUNT_TEMP), nullptr);

        segment->announceRecordingFinished();
        const test::CNotified* finished = notifier.last('S', PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED);
        ASSERT_NE(finished, nullptr);
        EXPECT_EQ(finished->value, 1.0);
    }

} // namespace
} // namespace USP
