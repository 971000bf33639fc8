/*
 * Checks how a segment derives its scale factors, scale ranges, signed scalers, lengths and repeat
 * counts from the parameters around it. A case builds a small tree through the fixture, puts
 * parameters on the machine, pattern or segment level, calls one step of the segment and then
 * reads the result from linked parameters, state outputs, the notifier's log or the report list.
 * The range cases need a fixed order: the segment gets its scale property, links its scale
 * parameters, publishes its outputs and only then determines the range. Table-driven cases start
 * each row with a fresh tree, so element pointers and reports from one row must not be carried
 * into the next.
 */
#include "usp/usp/csegment.h"

#include "parameters/pari/paramids.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/testing/csegmenttest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace USP {
namespace {

    using test::CProbeSegment;
    using test::CTestPattern;

    class SegmentScalingTest : public test::CSegmentTest {
    protected:
        // The scale links and outputs of a segment whose X scale is its own
        // property.
        CProbeSegment* scaledSegment()
        {
            // The greatest X and Y step here has size 1, which lets cases compare step limits
            // directly with scales.
            CProbeSegment* segment = addSegment({ { 0, 0 }, { 1, 1 }, { -1, 1 } });
            // Value 1 with limits 0 to 100. The upper limit matters to the step limit cases, where
            // a required scale of 150 must lie outside it.
            segment->addPropertyParameter(number(PARI::SEW_SEGMENT_SCALE_X, 1.0F, 0.0F, 100.0F).get());
            segment->addPropertyParameter(number(PARI::SEW_SEGMENT_SCALE_Y, 1.0F, 0.0F, 100.0F).get());
            // Linking and publishing come after the properties are added, because the cases then
            // fetch both the machine-level link and the segment's state output and expect them to
            // exist.
            segment->linkScaleParameters();
            segment->publishScaleOutputs();
            return segment;
        }
    };

    TEST_F(SegmentScalingTest, ADynamicFeedSegmentHasAFixedYScaleAndNoYRange)
    {
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 4 } });
        // The feed value 2 against the Y step of 4 matches the scale expected below, 2 / 4 = 0.5.
        segment->addPropertyParameter(number(PARI::SEW_DYNAMIC_FEED_RANGE, 2.0F, 2.0F, 6.0F).get());
        ASSERT_TRUE(segment->addDefaultScaleProperties());
        EXPECT_FALSE(segment->hasProperty(PARI::SEW_SEGMENT_SCALE_Y)) << "no default Y scale";
        // One warning is logged for each default that was added. A third one would mean that a Y
        // scale had been created after all.
        EXPECT_EQ(reported('W', USPI::eWarningDefaultAdded).size(), 2u) << "offset and X scale";
        segment->linkScaleParameters();
        segment->publishScaleOutputs();
        const PARI::CParameterPtr scaleY = segment->getControlLinkParameter(PARI::SEW_SCALE_Y);
        ASSERT_TRUE(scaleY);
        EXPECT_DOUBLE_EQ(read(scaleY), 0.5);
        // Equal lower and upper limits are what make the scale fixed: no value other than 0.5 is
        // left to choose.
        EXPECT_DOUBLE_EQ(scaleY->getMinValue()->getDouble(), 0.5);
        EXPECT_DOUBLE_EQ(scaleY->getMaxValue()->getDouble(), 0.5);
        EXPECT_FALSE(segment->getStateOutput(PARI::SEW_SEGMENT_SCALE_Y));
        // Having no range to determine still counts as success. The missing 'R' entry shows that
        // the processor is told nothing in that case.
        EXPECT_TRUE(segment->determineScaleRangeY());
        EXPECT_EQ(notifier.last('R', PARI::SEW_SCALE_Y), nullptr);
    }

    TEST_F(SegmentScalingTest, TheYRangeScalesTheMeasureOverTheGroupsExtentAndTheResize)
    {
        // Measure [1, 6]; the asking segment's group reaches Y 3 (the other
        // segment, a group of its own, reaches 10); resize 1.5.
        const struct {
            // With 0 the divisor is the group's extent 3, so the factor is 6 / 3 * 1.5 = 3. With 4
            // the pattern's own figure takes precedence and gives 6 / 4 * 1.5 = 2.25.
            float patternExtremaY; // 0: none
            double factor;
        } cases[] = { { 0.0F, 6.0 / 3.0 * 1.5 }, { 4.0F, 6.0 / 4.0 * 1.5 } };
        for (const auto& c : cases) {
            freshTree();
            machineLink(number(PARI::SEW_SCALE_MEASURE_Y, 3.0F, 1.0F, 6.0F));
            machineLink(number(PARI::SEW_PATTERN_RESIZE_Y, 1.5F));
            // The parameter is added only for a positive figure, so the first row runs without it
            // instead of with a zero value.
            if (c.patternExtremaY > 0.0F)
                pattern->addPropertyParameter(number(PARI::SEW_PATTERN_EXTREMA_Y, c.patternExtremaY).get());
            CProbeSegment* segment = scaledSegment();
            // The third action's Y goes from 1 to -3. The extent has to count this by size, since
            // a negative step must not shrink the group or turn the factor's sign.
            dynamic_cast<CAction*>(segment->getChildByNumber(2).get())->setY(-3.0F);
            CProbeSegment* other = addSegment({ { 0, 0 }, { 0, 10 } });
            // Its own Y scale property is what sets this segment apart as a group. If its 10 were
            // counted, the first factor would be 6 / 10 * 1.5 = 0.9.
            other->addPropertyParameter(number(PARI::SEW_SEGMENT_SCALE_Y, 1.0F, 0.0F, 100.0F).get());

            EXPECT_TRUE(segment->determineScaleRangeY());
            EXPECT_NEAR(segment->getScaleFactorY(), c.factor, 1e-9) << c.patternExtremaY;
            // The measure's lower bound over its upper one is the least scale.
            const double minScale = 1.0 / 6.0;
            // The segment's published range includes the factor: 0.5 to 3 in the first row and
            // 0.375 to 2.25 in the second.
            const PARI::CParameterPtr published = segment->getStateOutputParameter(PARI::SEW_SEGMENT_SCALE_Y);
            EXPECT_NEAR(published->getMinValue()->getDouble(), c.factor * minScale, 1e-5);
            EXPECT_NEAR(published->getMaxValue()->getDouble(), c.factor, 1e-5);
            // The machine scale's range leaves the factor out, so both rows expect the same
            // limits, 1/6 to just above 1. The tolerance is tighter than the 0.0001 margin, so an
            // upper limit of exactly 1 would fail.
            const test::CNotified* range = notifier.last('R', PARI::SEW_SCALE_Y);
            ASSERT_NE(range, nullptr) << "the machine scale's range goes to the processor";
            EXPECT_NEAR(range->min, minScale, 1e-5);
            EXPECT_NEAR(range->max, 1.0001, 1e-5);
            // The linked parameter must carry the same limits that were notified, otherwise the
            // tree and the processor would disagree about the permitted scale.
            const PARI::CParameterPtr machine = segment->getControlLinkParameter(PARI::SEW_SCALE_Y);
            EXPECT_NEAR(machine->getMinValue()->getDouble(), minScale, 1e-5);
            EXPECT_NEAR(machine->getMaxValue()->getDouble(), 1.0001, 1e-5);
        }
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(SegmentScalingTest, TheScalersTurnTheSignForEachMirrorAndEachAllowedReversal)
    {
        // Each active mirror flips the sign once, so only an odd number of them leaves it
        // negative: two give 0.5, one or three give -0.5.
        const struct {
            bool segmentMirror, patternMirror, combinationMirror;
            double x;
        } mirrors[] = {
            { false, false, false, 0.5 },
            { true, false, false, -0.5 },
            { true, true, false, 0.5 },
            { false, false, true, -0.5 },
            { true, true, true, -0.5 },
        };
        for (const auto& c : mirrors) {
            freshTree();
            CProbeSegment* segment = addSegment({ { 0, 0 }, { 1, 1 } });
            // The scaler takes its size from this published state output, so the output and the
            // mirror links must be in place before buildScalerX runs.
            segment->addStateOutput(PARI::SEW_SEGMENT_SCALE_X, link(number(PARI::SEW_SEGMENT_SCALE_X, 0.5F)));
            segment->addControlLink(PARI::SEW_SEGMENT_MIRROR_HORIZONTAL,
                link(boolParameter(PARI::SEW_SEGMENT_MIRROR_HORIZONTAL, c.segmentMirror)));
            // The three mirrors sit on different levels: segment, pattern and machine. The scaler
            // has to find and combine all of them.
            pattern->addControlLink(PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
                link(boolParameter(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, c.patternMirror)));
            machineLink(boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, c.combinationMirror));
            segment->buildScalerX();
            EXPECT_DOUBLE_EQ(operand(segment->getScalerX()), c.x)
                << c.segmentMirror << c.patternMirror << c.combinationMirror;
        }

        // The temporary reversal counts only while it is not locked. In the last row both
        // reversals apply and cancel out: 2 * -1 * -1 = 2.
        const struct {
            bool temporary, temporaryLocked, permanent;
            double y;
        } reversals[] = {
            { false, false, false, 2.0 },
            { true, false, false, -2.0 },
            { true, true, false, 2.0 }, // a reversal that is not allowed leaves the sign
            { true, false, true, 2.0 },
        };
        for (const auto& c : reversals) {
            freshTree();
            CProbeSegment* segment = addSegment({ { 0, 0 }, { 1, 1 } });
            segment->addStateOutput(PARI::SEW_SEGMENT_SCALE_Y, link(number(PARI::SEW_SEGMENT_SCALE_Y, 2.0F)));
            machineLink(boolParameter(PARI::SEW_TEMPORARY_REVERSE_Y, c.temporary));
            machineLink(boolParameter(PARI::SEW_PERMANENT_REVERSE_Y, c.permanent));
            // The lock is a machine output, while the two reversals it is set beside are machine
            // links.
            machineOutput(boolParameter(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED, c.temporaryLocked));
            segment->buildScalerY();
            EXPECT_DOUBLE_EQ(operand(segment->getScalerY()), c.y) << c.temporary << c.temporaryLocked << c.permanent;
        }
        // No Y scale output is added to this tree, so the scaler must fall back to the neutral 1
        // instead of failing or yielding 0.
        freshTree();
        CProbeSegment* plain = addSegment({ { 0, 0 }, { 1, 1 } });
        plain->buildScalerY();
        EXPECT_DOUBLE_EQ(operand(plain->getScalerY()), 1.0) << "without a published Y scale";
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(SegmentScalingTest, AMeasuredLengthStartsAtTheScaledExtentWithItsCorrectionLinked)
    {
        // The Y values are steps from one action to the next, so the extent is 0 + 2 + 2 = 4.
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 2 }, { 0, 2 } });
        segment->addPropertyParameter(number(PARI::SEW_LMS_CURRENT_LENGTH, 7.0F, 0.0F, 1000.0F).get());
        double x = 0.0;
        // The extent and the Y scaler must both exist before the length parameters are linked,
        // because the start value is their product.
        segment->computeExtents(x);
        segment->setScalerY(RcOperandPtr(new CConstantOperation(1.5)));
        ASSERT_TRUE(segment->linkLmsParameters());
        const PARI::CParameterPtr measured = segment->getControlLinkParameter(PARI::SEW_LMS_CURRENT_LENGTH);
        ASSERT_TRUE(measured);
        // Property and link are one object, not two copies, so a measured value written through
        // the link shows up in the property too.
        EXPECT_EQ(measured.get(), segment->getProperty(PARI::SEW_LMS_CURRENT_LENGTH).get()) << "the property is linked";
        // The default layer is reset to 0 while the effective value is 6. The 7 the property
        // started with survives in neither.
        EXPECT_DOUBLE_EQ(read(measured, PARI::LAYER_DEFAULT), 0.0);
        EXPECT_DOUBLE_EQ(read(measured), 6.0) << "the extent 4 scaled by 1.5";
        const PARI::CParameterPtr correction = segment->getControlLinkParameter(PARI::SEW_LMS_CORRECTION);
        ASSERT_TRUE(correction);
        EXPECT_DOUBLE_EQ(read(correction), 0.0);
        // The correction may go either way, so its limits are symmetric, unlike those of the
        // length itself, which start at 0.
        EXPECT_DOUBLE_EQ(correction->getMinValue()->getDouble(), -1000.0);
        EXPECT_DOUBLE_EQ(correction->getMaxValue()->getDouble(), 1000.0);
    }

    TEST_F(SegmentScalingTest, ANegativeMachineWidthIsAConstellationError)
    {
        // The lower limit 0.25 lies above the upper limit -0.25, so the width is -0.25 - 0.25 =
        // -0.5, the figure quoted in the error text.
        machineLink(number(PARI::SEW_MACHINE_RANGE_X, 0.0F, 0.25F, -0.25F));
        CProbeSegment* segment = scaledSegment();
        EXPECT_FALSE(segment->determineScaleRangeX());
        const auto errors = reported('E', USPI::eErrorConstellationRangeX);
        ASSERT_EQ(errors.size(), 1u);
        // Searching backwards from position 0 makes this a test of the beginning only. Whatever
        // follows the combination heading may vary.
        EXPECT_EQ(errors[0].text.rfind("Reason: MachineRange = -0.500\r\n\r\nCombinationInfo: ", 0), 0u)
            << errors[0].text;
    }

    TEST_F(SegmentScalingTest, NarrowSewableAndPatternWidthsPublishTheUnitRange)
    {
        machineLink(number(PARI::SEW_MACHINE_RANGE_X, 0.0F, -4.5F, 4.5F));
        // The sewable width is only 0.01, and the segment's pattern is given no extent figures.
        machineOutput(number(PARI::SEW_RANGE_SEWABLE, 0.0F, 0.0F, 0.01F));
        CProbeSegment* segment = scaledSegment();
        ASSERT_TRUE(segment->determineScaleRangeX());
        const PARI::CParameterPtr published = segment->getStateOutputParameter(PARI::SEW_SEGMENT_SCALE_X);
        // The comparison is exact on purpose: the unit range is a set value here, not the rounded
        // result of a division.
        EXPECT_EQ(published->getMinValue()->getDouble(), 1.0);
        EXPECT_EQ(published->getMaxValue()->getDouble(), 1.0);
        const test::CNotified* range = notifier.last('R', PARI::SEW_SCALE_X);
        ASSERT_NE(range, nullptr) << "the machine scale's range goes to the processor";
        const PARI::CParameterPtr machine = segment->getControlLinkParameter(PARI::SEW_SCALE_X);
        EXPECT_DOUBLE_EQ(machine->getMinValue()->getDouble(), range->min);
        EXPECT_DOUBLE_EQ(machine->getMaxValue()->getDouble(), range->max);
    }

    TEST_F(SegmentScalingTest, TheXScaleFactorIsTheMachineWidthOverThePatternReference)
    {
        // The machine is 4.5 + 4.5 = 9 wide. An extrema of 4.5 gives 9 / 4.5 = 2. With an extrema
        // of 0 the factor stays 1, although the pattern's own extent figure is only 3, so a narrow
        // pattern is not enlarged.
        const struct {
            float extrema;
            double factor;
        } cases[] = { { 0.0F, 1.0 }, { 4.5F, 2.0 } };
        for (const auto& c : cases) {
            freshTree();
            auto* level = new CTestPattern(&factory);
            combination->addChild(level);
            level->addPropertyParameter(number(PARI::SEW_PATTERN_EXTREMA_X, c.extrema).get());
            level->setExtentFigure(eExtentMaxX, 3.0F);
            machineLink(number(PARI::SEW_MACHINE_RANGE_X, 0.0F, -4.5F, 4.5F));
            machineOutput(number(PARI::SEW_RANGE_SEWABLE, 0.0F, -4.0F, 4.0F));
            // The segment must hang below this level to see its extrema and extent. The shared
            // helper adds to the fixture's usual pattern, so its steps are repeated here in the
            // same order, for X alone.
            CProbeSegment* segment = addSegment({ { 0, 0 }, { 1, 1 } }, level);
            segment->addPropertyParameter(number(PARI::SEW_SEGMENT_SCALE_X, 1.0F, 0.0F, 100.0F).get());
            segment->linkScaleParameters();
            segment->publishScaleOutputs();
            ASSERT_TRUE(segment->determineScaleRangeX());
            EXPECT_DOUBLE_EQ(segment->getScaleFactorX(), c.factor) << c.extrema;
        }
    }

    TEST_F(SegmentScalingTest, ScaleTargetsOutsideTheStepLimitsAreErrors)
    {
        // There are two kinds of conflict per axis. Limits of 5 and 1 contradict each other, since
        // the least scale 5 exceeds the greatest scale 1. Limits of 150 and 200 agree, but 150 is
        // above the 100 that the segment's own scale property allows.
        const struct {
            PARI::PARAM_ID minStep;
            float minLimit;
            PARI::PARAM_ID maxStep;
            float maxLimit;
            USPI::EError code;
            const char* text;
        } cases[] = {
            { PARI::SEW_MIN_STEP_X, 5, PARI::SEW_MAX_STEP_X, 1, USPI::eErrorActuatorScaleRestrictionX,
                "ScaleMinActionsX > ScaleMaxActionsX   " },
            { PARI::SEW_MIN_STEP_X, 150, PARI::SEW_MAX_STEP_X, 200, USPI::eErrorFatalScaleRestrictionX,
                "ScaleMinTarget > ScaleMaxTarget   " },
            { PARI::SEW_MIN_STEP_Y, 5, PARI::SEW_MAX_STEP_Y, 1, USPI::eErrorActuatorScaleRestrictionY,
                "ScaleMinActionsY > ScaleMaxActionsY   " },
            { PARI::SEW_MIN_STEP_Y, 150, PARI::SEW_MAX_STEP_Y, 200, USPI::eErrorFatalScaleRestrictionY,
                "ScaleMinTarget > ScaleMaxTarget   " },
        };
        for (const auto& c : cases) {
            freshTree();
            // The step limits are read from the parameter's range, given symmetrically, while its
            // value stays 0.
            machineLink(number(c.minStep, 0.0F, -c.minLimit, c.minLimit));
            machineLink(number(c.maxStep, 0.0F, -c.maxLimit, c.maxLimit));
            CProbeSegment* segment = scaledSegment();
            EXPECT_FALSE(segment->checkScaleTargets()) << c.text;
            const auto errors = reported('E', c.code);
            ASSERT_EQ(errors.size(), 1u) << c.text;
            EXPECT_EQ(errors[0].text.rfind(c.text, 0), 0u) << errors[0].text;
        }
        // The fresh tree also has to empty the report list, or the errors of the rows above would
        // still be counted at the end.
        freshTree();
        CProbeSegment* segment = scaledSegment();
        EXPECT_TRUE(segment->checkScaleTargets()) << "no step limits";
        EXPECT_TRUE(reports().empty());
    }

    TEST_F(SegmentScalingTest, CountingDownTheProgrammingSequences)
    {
        // True is returned only by the call that brings the counter to 0. With a start of 2 the
        // first call leaves 1 and returns false, and the second returns true. A missing link is
        // also false.
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 1, 1 } });
        EXPECT_FALSE(segment->countDownProgrammingSequences()) << "without the link";
        const PARI::CParameterPtr sequences
            = machineLink(intParameter(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES, 2));
        EXPECT_FALSE(segment->countDownProgrammingSequences());
        EXPECT_EQ(valueOf(sequences), 1);
        EXPECT_TRUE(segment->countDownProgrammingSequences());
        EXPECT_EQ(valueOf(sequences), 0);
    }

    TEST_F(SegmentScalingTest, TheScaledYExtentAndItsSteps)
    {
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 10.3F } });
        double startX = 0.0;
        ASSERT_TRUE(segment->computeExtents(startX));
        double out = 0.0;
        // The result is false, but the output is still written with the unscaled extent. Callers
        // therefore cannot take a changed value as a sign of success.
        EXPECT_FALSE(segment->getScaledExtendY(out)) << "no scaler yet";
        EXPECT_NEAR(out, 10.3, 1e-6);
        segment->buildScalerY();
        // 10.3 is 20.6 steps of 0.5 and becomes 21 steps, which is 10.5. A step of 0 turns the
        // rounding off, so it must not be used as a divisor.
        EXPECT_TRUE(segment->getScaledExtendY(out, 0.5));
        EXPECT_DOUBLE_EQ(out, 10.5);
        EXPECT_TRUE(segment->getScaledExtendY(out, 0.0));
        EXPECT_NEAR(out, 10.3, 1e-6);
    }

    TEST_F(SegmentScalingTest, TheFillStepFollowsTheScalerSign)
    {
        // The fill step has the same size in both rows and takes only its sign from the scaler.
        const struct {
            double scale;
            double current;
            double y;
        } cases[] = { { 1.0, 15.0, 0.2 }, { -1.0, 5.0, -0.2 } };
        for (const auto& c : cases) {
            freshTree();
            CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 4 } });
            double startX = 0.0;
            segment->computeExtents(startX);
            segment->setScalerY(RcOperandPtr(new CConstantOperation(c.scale)));
            double y = 0.0;
            EXPECT_TRUE(segment->computeFillGapY(y, false, 10.0, c.current)) << c.scale;
            EXPECT_DOUBLE_EQ(y, c.y);
            // On failure the caller's value must stay as it was. The 0.7 is a marker that the
            // calculation would not produce by chance.
            double unchanged = 0.7;
            EXPECT_FALSE(segment->computeFillGapY(unchanged, false, 0.0, c.current)) << "no reference length";
            EXPECT_DOUBLE_EQ(unchanged, 0.7);
        }
    }

    TEST_F(SegmentScalingTest, TheRepeatCountOfAMeasuredLength)
    {
        // The temporary length 25 over an extent of 10 gives the ratio 2.5 and the whole count 2.
        // An extent of 0 gives ratio 0 and count 4 without dividing. The tiny extent gives about
        // 2.5e38, far beyond 32 bits, so the count stops at 2147483647 while the ratio is kept
        // unlimited.
        const struct {
            float length;
            std::uint32_t count;
            double ratio;
        } cases[] = { { 10.0F, 2, 2.5 }, { 0.0F, 4, 0.0 },
            // A stored pattern's tiny extent: the count is held in range.
            { 1e-37F, 2147483647u, 25.0 / static_cast<double>(1e-37F) } };
        for (const auto& c : cases) {
            freshTree();
            CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, c.length } });
            segment->addPropertyParameter(number(PARI::SEW_LMS_CURRENT_LENGTH, 0.0F).get());
            segment->addPropertyParameter(boolParameter(PARI::SEW_SEGMENT_CHANGE, false).get());
            segment->addStateOutput(PARI::SEW_LMS_LENGTH_TEMP, link(number(PARI::SEW_LMS_LENGTH_TEMP, 25.0F)));
            double startX = 0.0;
            segment->computeExtents(startX);
            // Both scalers are built before the extent operands are processed, and the count is
            // asked for last.
            segment->buildScalerX();
            segment->buildScalerY();
            segment->processExtentOperands();
            double ratio = -1.0;
            EXPECT_EQ(segment->computeLmsRepeatCount(ratio), c.count) << c.length;
            EXPECT_DOUBLE_EQ(ratio, c.ratio);
            // The snapshot shows the same while the length is measured.
            pattern->addPropertyParameter(boolParameter(PARI::SEW_LMS_IS_ACTIVE, true).get());
            double length = -1.0;
            // The snapshot returns a signed count, so it is cast to compare with the unsigned one.
            // The upper bound 2147483647 fits both types.
            EXPECT_EQ(static_cast<std::uint32_t>(segment->getRepeatCountSnapshot(length)), c.count) << c.length;
            EXPECT_DOUBLE_EQ(length, std::fabs(c.ratio));
        }
    }

    TEST_F(SegmentScalingTest, TheCuttingSpaceIsAdjustedInLengthMeasurementMode)
    {
        // The value moves towards zero by 0.3 once it is large enough: 0.9 becomes 0.6 and -0.5
        // becomes -0.2. The rows with 0.8 and -0.2 stay as they are, which brackets the thresholds
        // on both sides.
        const struct {
            float before;
            float after;
        } cases[] = { { 0.9F, 0.9F - 0.3F }, { 0.8F, 0.8F }, { -0.5F, -0.5F + 0.3F }, { -0.2F, -0.2F } };
        for (const auto& c : cases) {
            freshTree();
            machineLink(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 5));
            const PARI::CParameterPtr cutting = machineLink(number(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, c.before));
            CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 1 } });
            // The same call is made before and after the length property is added, so that
            // property alone decides whether the segment counts as measured.
            EXPECT_FALSE(segment->adjustCuttingSpace()) << "not a measured segment";
            segment->addPropertyParameter(number(PARI::SEW_LMS_CURRENT_LENGTH, 0.0F).get());
            // The call succeeds and the 'C' notification is sent even in the rows where the value
            // does not change.
            EXPECT_TRUE(segment->adjustCuttingSpace());
            // The parameter keeps its own resolution of the float result.
            EXPECT_NEAR(read(cutting), c.after, 1e-4) << c.before;
            ASSERT_NE(notifier.last('C', PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH), nullptr);
        }
    }

    TEST_F(SegmentScalingTest, TaperingGivesTheSegmentLengthOfItsWidth)
    {
        pattern->addPropertyParameter(boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true).get());
        CProbeSegment* segments[3];
        for (CProbeSegment*& segment : segments) {
            segment = addSegment({ { 0, 0 }, { 2, 0 } });
            // The 9 is a wrong length on purpose, so that the 1 expected later can only come from
            // the calculation.
            segment->addPropertyParameter(number(PARI::SEW_SEGMENT_LENGTH, 9.0F, -10000.0F, 10000.0F).get());
            ASSERT_TRUE(segment->bindTapering());
        }
        // The angles are read once all three segments are bound: the first two have 45 degrees and
        // the last one has the opposite sign.
        const double angles[] = { 45.0, 45.0, -45.0 };
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(read(segments[i]->getControlLinkParameter(PARI::SEW_SEGMENT_TAPERING_ANGLE)), angles[i]);

        CProbeSegment* segment = segments[0];
        double startX = 0.0;
        // The width comes from the extents and the X scaler, so both must be ready before the
        // length is updated. At 45 degrees the length equals half the width: 2 / 2 = 1.
        segment->computeExtents(startX);
        segment->buildScalerX();
        segment->updateTaperingLength();
        const PARI::CParameterPtr length = segment->getProperty(PARI::SEW_SEGMENT_LENGTH);
        EXPECT_NEAR(read(length), 1.0, 1e-6);
        // The default layer is written along with the effective value, so resetting the parameter
        // does not bring back the old 9.
        EXPECT_NEAR(read(length, PARI::LAYER_DEFAULT), 1.0, 1e-6);
        segment->setTaperingAngle(0.0005);
        EXPECT_NEAR(read(length), 1.0, 1e-6) << "too flat an angle changes nothing";
    }

    TEST_F(SegmentScalingTest, ReversingTheActions)
    {
        // Lists the X values in child order. The cast is unchecked, so the helper may be used only
        // on segments whose children are all actions.
        const auto xsOf = [](const AElement& segment) {
            std::vector<float> xs;
            for (std::int32_t i = 0; i < segment.getChildCount(); ++i)
                xs.push_back(static_cast<CAction*>(segment.getChildByNumber(i).get())->getX());
            return xs;
        };
        CProbeSegment* two = addSegment({ { 1, 0 }, { 3, 4 } });
        const RcElementPtr first = two->getChildByNumber(0);
        first->addPropertyParameter(intParameter(PARI::SEW_MAX_SPEED, 300).get());
        two->reverseActions(0.5, false);
        // The first X is turned and shifted by the argument: -1 + 0.5 = -0.5. With only two
        // actions the last one gets the opposite value, 0.5, while its Y of 4 stays in place.
        EXPECT_EQ(xsOf(*two), (std::vector<float> { -0.5F, 0.5F }));
        EXPECT_FLOAT_EQ(static_cast<CAction*>(two->getChildByNumber(1).get())->getY(), 4.0F);
        EXPECT_TRUE(two->getChildByNumber(0)->hasProperty(PARI::SEW_MAX_SPEED)) << "the first keeps its own";
        EXPECT_TRUE(two->getChildByNumber(1)->hasProperty(PARI::SEW_MAX_SPEED)) << "the last takes the first's";

        CProbeSegment* four = addSegment({ { 1, 0 }, { 2, 5 }, { 3, 6 }, { 4, 7 } });
        // Holding the element itself allows a comparison by identity after the reversal, which
        // equal coordinates alone could not prove.
        const RcElementPtr second = four->getChildByNumber(1);
        four->reverseActions(0.5, false);
        // The inner actions swap places and change sign, so 2 and 3 become -3 and -2. The ends
        // stay where they are and are shifted in opposite directions: -1 + 0.5 = -0.5 and -4 - 0.5
        // = -4.5.
        EXPECT_EQ(xsOf(*four), (std::vector<float> { -0.5F, -3.0F, -2.0F, -4.5F }));
        EXPECT_EQ(four->getChildByNumber(2).get(), second.get()) << "the same action objects in reverse";
        EXPECT_FLOAT_EQ(static_cast<CAction*>(four->getChildByNumber(3).get())->getY(), 7.0F);
    }

    TEST_F(SegmentScalingTest, TheMachineScaleAndOffsetFollowTheSegmentAndBack)
    {
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 1, 1 } });
        const PARI::CParameterPtr scale = number(PARI::SEW_SEGMENT_SCALE_X, 1.0F, 0.0F, 100.0F);
        // The user value 0.8 lies over the default 1, so the case can tell a copy of each layer
        // from a copy of the effective value alone.
        scale->setUserFloat(0.8F);
        segment->addPropertyParameter(scale.get());
        const PARI::CParameterPtr offset = number(PARI::SEW_SEGMENT_OFFSET_X, 0.25F, -1.0F, 1.0F);
        segment->addPropertyParameter(offset.get());
        segment->linkScaleParameters();
        segment->publishScaleOutputs();
        const PARI::CParameterPtr machineScale = segment->getControlLinkParameter(PARI::SEW_SCALE_X);
        const PARI::CParameterPtr machineOffset = segment->getControlLinkParameter(PARI::SEW_OFFSET_X);

        segment->syncMachineScaleToSegment();
        segment->syncMachineOffsetToSegment();
        EXPECT_NEAR(read(machineScale, PARI::LAYER_USER), 0.8, 1e-6);
        EXPECT_NEAR(read(machineScale, PARI::LAYER_DEFAULT), 1.0, 1e-6);
        EXPECT_NEAR(read(machineOffset), 0.25, 1e-6);

        // The negation has to reach the segment's property and the linked machine offset in one
        // call, without another sync.
        segment->negateOffsetX();
        EXPECT_NEAR(read(segment->getProperty(PARI::SEW_SEGMENT_OFFSET_X)), -0.25, 1e-6);
        EXPECT_NEAR(read(machineOffset), -0.25, 1e-6);

        machineScale->setTempFloat(0.5F);
        // From here on the direction is reversed: the machine parameter is changed first, and the
        // segment is told by a direct call. It must then update its own property and publish the
        // new scale with an 'S' notification.
        segment->onControlLinkChanged(PARI::SEW_SCALE_X);
        const test::CNotified* published = notifier.last('S', PARI::SEW_SEGMENT_SCALE_X);
        ASSERT_NE(published, nullptr);
        EXPECT_NEAR(published->value, 0.5, 1e-6);
        EXPECT_NEAR(read(segment->getProperty(PARI::SEW_SEGMENT_SCALE_X)), 0.5, 1e-6);
        machineOffset->setTempFloat(0.1F);
        segment->onControlLinkChanged(PARI::SEW_OFFSET_X);
        EXPECT_NEAR(read(segment->getProperty(PARI::SEW_SEGMENT_OFFSET_X)), 0.1, 1e-6);
    }

    TEST_F(SegmentScalingTest, TheMillimetreCounterShortensTheLastStep)
    {
        // The property and the link both hold false, and the shortening below is expected all the
        // same.
        pattern->addPropertyParameter(boolParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, false).get());
        pattern->addControlLink(
            PARI::SEW_MM_COUNTER_IS_ACTIVE, link(boolParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, false)));
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 0, 1 } });
        segment->addControlLink(PARI::SEW_MM_COUNTER_AMOUNT, link(number(PARI::SEW_MM_COUNTER_AMOUNT, 10.0F)));
        segment->addControlLink(
            PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, link(number(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, 7.0F)));
        // With 7 of 10 used up, 3 remain. A step of 5 is too long and is cut to 3.01, a little
        // over the remainder. A step of 2 still fits, so the call returns false and leaves it
        // alone.
        double y = 5.0;
        EXPECT_TRUE(segment->needsFillGapY(y, false));
        EXPECT_NEAR(y, 3.01, 1e-6);
        y = 2.0;
        EXPECT_FALSE(segment->needsFillGapY(y, false));
        EXPECT_DOUBLE_EQ(y, 2.0);
    }

    TEST_F(SegmentScalingTest, TheXRangeIsTheSameAtEveryPreparation)
    {
        // A pattern twice as wide as the machine: the published range is
        // the machine's range at half the scale, and stays so.
        auto* level = new CTestPattern(&factory);
        combination->addChild(level);
        level->setExtentFigure(eExtentMinX, -9.0F);
        level->setExtentFigure(eExtentMaxX, 9.0F);
        // The machine is 9 wide and the pattern 18, hence the factor 9 / 18 = 0.5. The sewable
        // width 8 over 9 gives about 0.889, so the published maximum is about 0.4445.
        machineLink(number(PARI::SEW_MACHINE_RANGE_X, 0.0F, -4.5F, 4.5F));
        machineOutput(number(PARI::SEW_RANGE_SEWABLE, 0.0F, -4.0F, 4.0F));
        CProbeSegment* segment = addSegment({ { 0, 0 }, { 1, 1 } }, level);
        segment->addPropertyParameter(number(PARI::SEW_SEGMENT_SCALE_X, 1.0F, 0.0F, 100.0F).get());
        segment->linkScaleParameters();
        segment->publishScaleOutputs();
        // Fetched once, before the loop, so the range has to be updated in this same parameter
        // object on each pass.
        const PARI::CParameterPtr published = segment->getStateOutputParameter(PARI::SEW_SEGMENT_SCALE_X);
        // The second pass shows that the result does not feed back into itself. If the range
        // already published were taken as input, the maximum would shrink with every preparation.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(segment->determineScaleRangeX());
            EXPECT_DOUBLE_EQ(segment->getScaleFactorX(), 0.5);
            EXPECT_NEAR(published->getMaxValue()->getDouble(), 0.5 * 0.889, 1e-4) << round;
        }
    }

} // namespace
} // namespace USP
