/*
 * Requests are delivered to the geometry operations, and the tests compare what the processor and
 * controller doubles recorded. A handed value reads as id=value, with @n for a write to pattern n
 * and ! for a forced one. Taking a record also empties it, so each expectation covers only what
 * happened since the previous one. Links have to be set up before a request, because the
 * operations read their ranges and current values from them.
 */
#include "swc/swc/cinopgeometry.h"

#include "parameters/pari/paramids.h"
#include "swc/testing/coperationstest.h"
#include "swc/testing/cswcmodechangertest.h"

#include <gtest/gtest.h>

namespace SWC::test {
namespace {

    using generated::ESwcOperation;
    using Texts = std::vector<std::string>;

    // Wraps delivery in onOwner and adds links for single patterns to the starter fixture.
    class GeometryInputs : public COperationsWithStarterTest {
    protected:
        // Delivered by parameter id, so the binding of ids to operations is tested along with the
        // operation itself.
        void change(PARI::CParameterPtr parameter)
        {
            onOwner([&] { operations->deliverParameterChange(parameter); });
        }
        void increment(PARI::CParameterPtr parameter)
        {
            onOwner([&] { operations->deliverParameterIncrement(parameter); });
        }
        void patternLink(
            PARI::PARAM_ID id, std::int32_t pattern, float value, float minimum = 0.0F, float maximum = 0.0F)
        {
            // The default limits are equal, which selects a plain value without a range; a range
            // is attached only when minimum is below maximum.
            processor.mPatternLinks[{ id, pattern }] = minimum < maximum
                ? PARI::CParameterPtr(new PARI::CParameter(
                    id, new PARI::CVariant(value), new PARI::CVariant(minimum), new PARI::CVariant(maximum)))
                : floatParameter(id, value);
        }
    };

    TEST_F(GeometryInputs, AScaleRequestIsLimitedToTheLinksRangeAndRoundedWithinIt)
    {
        link(PARI::SEW_SCALE_X, new PARI::CVariant(1.0F), new PARI::CVariant(0.1F), new PARI::CVariant(2.0F));
        // In turn: rounded inside the range, cut to the maximum, raised to the minimum, and
        // rounded up at the fourth decimal.
        for (const auto& [requested, sent] : std::vector<std::pair<float, std::string>> {
                 { 1.23456F, "215=1.2346" }, { 2.5F, "215=2" }, { 0.05F, "215=0.1" }, { 1.00006F, "215=1.0001" } }) {
            SCOPED_TRACE(requested);
            change(floatParameter(PARI::SEW_SCALE_X, requested));
            EXPECT_EQ(takeHanded(), Texts { sent });
        }
        EXPECT_EQ(controller.take(), (Texts(4, "setDistributorMark 0"))) << "stopped: the mark is cleared each time";
    }

    TEST_F(GeometryInputs, IncrementsOfAScaleOrARepeatCountAreRefusedWithAnErrorAndAnOffsetIsStepped)
    {
        // All three ids get a link with room to step, so a missing write comes from the refusal
        // and not from a missing link or a limit.
        link(PARI::SEW_SCALE_X, new PARI::CVariant(1.0F), new PARI::CVariant(0.1F), new PARI::CVariant(2.0F));
        link(PARI::SEW_PATTERN_REPEAT_COUNT, new PARI::CVariant(2), new PARI::CVariant(1), new PARI::CVariant(9));
        link(PARI::SEW_OFFSET_X, new PARI::CVariant(1.0F), new PARI::CVariant(-3.0F), new PARI::CVariant(3.0F));
        increment(floatParameter(PARI::SEW_SCALE_X, 0.1F));
        increment(intParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 1));
        EXPECT_EQ(takeHanded(), Texts {});
        EXPECT_TRUE(traced("CInOpScaleXY::onParameterIncrement( SEW_SCALE_X )  an increment is refused"));
        EXPECT_TRUE(
            traced("CInOpRepeatCount::onParameterIncrement( SEW_PATTERN_REPEAT_COUNT )  an increment is refused"));

        // 1.0 plus 0.5 stays below the limit of 3.0, so the sum arrives uncut.
        increment(floatParameter(PARI::SEW_OFFSET_X, 0.5F));
        EXPECT_EQ(takeHanded(), Texts { "214=1.5" });
        // Running in combination mode the needle may not move sideways.
        controller.answers["isCombinationMode"] = true;
        controller.answers["isMainDriveRunning"] = true;
        increment(floatParameter(PARI::SEW_OFFSET_X, 0.5F));
        change(floatParameter(PARI::SEW_OFFSET_X, 2.0F));
        EXPECT_EQ(takeHanded(), Texts {});
    }

    TEST_F(GeometryInputs, ElongationAndDensityWaitForTheMachineToStand)
    {
        // Without this link the elongation factor would not be copied and 520=3 would be absent.
        link(PARI::SEW_ELONGATION_SIZE_FACTOR, new PARI::CVariant(1.0F));
        change(intParameter(PARI::SEW_ELONGATION_FACTOR, 3));
        change(floatParameter(PARI::SEW_STITCH_DENSITY, 0.4F));
        EXPECT_EQ(takeHanded(), (Texts { "183=3", "520=3", "521=0.4" }));
        controller.answers["isMainDriveRunning"] = true;
        // The values differ from those sent before, so the empty result is due to the running
        // drive and not to an unchanged value.
        change(intParameter(PARI::SEW_ELONGATION_FACTOR, 4));
        change(floatParameter(PARI::SEW_STITCH_DENSITY, 0.5F));
        EXPECT_EQ(takeHanded(), Texts {});
    }

    TEST_F(GeometryInputs, ATaperingRequestMovesAtLeastOneLengthStepAndEndsMmRecording)
    {
        // The link stays at 2.0 through all four cases, so each expected length is counted from
        // 2.0 and not from the one sent before.
        processor.mLengthStep = { 0.3 };
        link(PARI::SEW_PATTERN_TAPERING_LENGTH, new PARI::CVariant(2.0F));
        link(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(6));
        struct Case {
            float requested;
            const char* sent;
        };
        // Distances of 0.1 are widened to the step of 0.3 in either direction, 0.005 is under the
        // 0.01 threshold and passes as asked, and 1.0 already exceeds the step.
        for (const Case& c : { Case { 2.1F, "304=2.3" }, Case { 1.9F, "304=1.7" }, Case { 2.005F, "304=2.005" },
                 Case { 3.0F, "304=3" } }) {
            SCOPED_TRACE(c.requested);
            request(ESwcOperation::InOpPatternTaperingLength,
                floatParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, c.requested));
            // The mode link still holds 6 each time, so the switch to 7 follows every length.
            EXPECT_EQ(takeHanded(), (Texts { c.sent, "82=7" }));
        }
        EXPECT_EQ(controller.take(), Texts(4, "resetStitchSnapShot"));
    }

    TEST_F(GeometryInputs, ACuttingSpaceLengthIsAlsoTheDarningLengthAndReplaysTheMeasuredPattern)
    {
        // The partner length is written only if it has a link; its old value of 10 must not
        // survive.
        link(PARI::SEW_PATTERN_DARNING_LENGTH, new PARI::CVariant(10.0F));
        change(floatParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 14.0F));
        // The order is part of the expectation: partner, requested length, then the mode set after
        // the restart.
        EXPECT_EQ(takeHanded(), (Texts { "395=14", "167=14", "82=1" }));
        EXPECT_EQ(processor.rewinds(), (Texts { "rewind 0" }));
        controller.answers["isMainDriveRunning"] = true;
        change(floatParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 16.0F));
        EXPECT_EQ(takeHanded(), (Texts { "395=16", "167=16" })) << "running: only the two lengths";
        EXPECT_EQ(processor.rewinds(), Texts {});
    }

    TEST_F(GeometryInputs, ACuttingSpaceWidthRequestIsForwardedOnceAndItsIncrementIsFitted)
    {
        SWC::CSwcConfiguration configuration;
        // Both keys are needed for the expected step: one turns the fitting on, the other sets the
        // grid to 0.5.
        setConfigurationKey(configuration, "FitCuttingSpaceWidthToGUIResolution", "1");
        setConfigurationKey(configuration, "CuttingSpaceWidthGUIResolution", "0.5");
        controller.configuration = &configuration;
        link(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, new PARI::CVariant(3.0F), new PARI::CVariant(0.0F),
            new PARI::CVariant(6.0F));
        // 2.2 is off the 0.5 grid and still arrives unchanged, since only increments are fitted. A
        // single entry shows that the width operation adds no second write.
        change(floatParameter(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.2F));
        EXPECT_EQ(takeHanded(), Texts { "128=2.2" }) << "by the plain operation bound after it";
        // 0.7 is fitted to 0.5 and then added to 3.0.
        increment(floatParameter(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 0.7F));
        EXPECT_EQ(takeHanded(), Texts { "128=3.5" }) << "stepped once, on the 0.5 grid";
        // The configuration is a local object, so the controller must drop its pointer before the
        // test body ends.
        controller.configuration = nullptr;
    }

    TEST_F(GeometryInputs, ACombinationScaleRescalesEachPatternByItsRatio)
    {
        // The operations loop up to this count, so both patterns have to be included for the
        // second link to be used.
        processor.mPatternCount = 2;
        patternLink(PARI::SEW_SCALE_X, 0, 1.0F, 0.5F, 2.0F);
        patternLink(PARI::SEW_SCALE_X, 1, 0.5F, 0.5F, 2.0F);
        // The combination-wide scale is the largest, 1.0: 1.5 scales each
        // pattern by 1.5.
        change(floatParameter(PARI::SEW_COMBINATION_SCALE_X, 1.5F));
        // Pattern 0 goes from 1.0 to 1.5 and pattern 1 from 0.5 to 0.75. The last entry is the
        // combination scale from before the request, 1.0, because the ratio is already in the
        // patterns.
        EXPECT_EQ(takeHanded(), (Texts { "215=1.5@0!", "215=0.75@1!", "3=1" }));
        EXPECT_EQ(controller.take(), Texts { "resetStitchSnapShot" });

        // A range narrower than 0.01 rescales nothing.
        patternLink(PARI::SEW_SCALE_X, 0, 1.0F, 1.0F, 1.005F);
        // Both patterns need the narrow range, 0.005 wide, for the combination's range to fall
        // under the threshold.
        patternLink(PARI::SEW_SCALE_X, 1, 1.0F, 1.0F, 1.005F);
        change(floatParameter(PARI::SEW_COMBINATION_SCALE_X, 1.5F));
        // Here the request itself goes on, as no pattern has absorbed it.
        EXPECT_EQ(takeHanded(), (Texts { "3=1.5" }));
    }

    TEST_F(GeometryInputs, MakingTheSameWidthGivesEveryPatternTheCombinationsScaleWhateverTheValue)
    {
        processor.mPatternCount = 2;
        patternLink(PARI::SEW_SCALE_X, 0, 1.0F, 0.5F, 2.0F);
        patternLink(PARI::SEW_SCALE_X, 1, 0.5F, 0.5F, 2.0F);
        // False is sent on purpose: the operation acts on the arrival of the request, not on its
        // value.
        change(boolParameter(PARI::SEW_MAKE_SAME_WIDTH, false));
        EXPECT_EQ(takeHanded(), (Texts { "215=1@0!", "215=1@1!" }));
        EXPECT_EQ(controller.take(), (Texts { "resetStitchSnapShot" }));
    }

    TEST_F(GeometryInputs, MakingTheSameLengthResizesEachPatternToTheLongest)
    {
        processor.mPatternCount = 2;
        // Pattern 0 is the current one, which decides which of the two writes below carries a
        // position.
        processor.mPattern = 0;
        patternLink(PARI::SEW_PATTERN_OVERALL_LENGTH, 0, 20.0F);
        patternLink(PARI::SEW_PATTERN_OVERALL_LENGTH, 1, 10.0F);
        patternLink(PARI::SEW_PATTERN_RESIZE_Y, 0, 1.0F);
        patternLink(PARI::SEW_PATTERN_RESIZE_Y, 1, 1.0F);
        change(boolParameter(PARI::SEW_MAKE_SAME_LENGTH, true));
        // The target is 20, so the factors are 20 / 20 = 1 and 20 / 10 = 2. The factor of 1 equals
        // the present one and is written all the same, because the write is forced.
        EXPECT_EQ(takeHanded(), (Texts { "776=1!", "776=2@1!" })) << "the current pattern without a position";
    }

    TEST_F(GeometryInputs, MirroringTheCombinationRestartsAtTheCurrentPatternAndRefreshes)
    {
        // A current pattern other than 0 shows that the restart uses it and not simply the
        // beginning.
        processor.mPattern = 1;
        change(boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, true));
        EXPECT_EQ(takeHanded(), (Texts { "33=true" }));
        EXPECT_EQ(processor.rewinds(), (Texts { "rewind 1" }));
        // The mirror of a single pattern and the orientation angle are only handed on; the empty
        // rewind record below confirms that neither restarts.
        change(boolParameter(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, true));
        change(floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 90.0F));
        EXPECT_EQ(takeHanded(), (Texts { "34=true", "334=90" }));
        EXPECT_EQ(processor.rewinds(), Texts {});
    }

    TEST_F(GeometryInputs, APatternOffsetActsOnlyInCombinationMode)
    {
        // The same request is sent twice, so the combination mode alone accounts for the
        // difference.
        change(intParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 300));
        EXPECT_EQ(takeHanded(), Texts {});
        controller.answers["isCombinationMode"] = true;
        change(intParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 300));
        EXPECT_EQ(takeHanded(), (Texts { "382=300!" }));
    }

    TEST_F(GeometryInputs, TheAllowedNeedleBarRangeRegeneratesTheSidewayMotion)
    {
        // An empty parameter is enough, as the handler does not look at it. The stop follows at
        // once to show that it adds nothing while no range is published.
        onOwner([&] {
            operations->getInOperation(ESwcOperation::InOpAllowedNeedleBarRange)->onParameterChanged({});
            operations->getInOperation(ESwcOperation::InOpAllowedNeedleBarRange)->notifyMachineStopped();
        });
        // One snapshot reset comes with the update of the current stitch, the other from the
        // change handler itself.
        EXPECT_EQ(controller.take(),
            (Texts { "updateRestrictedRangeX 0", "doUpdateCurrentStitch 373 1", "resetStitchSnapShot",
                "resetStitchSnapShot" }))
            << "stopped without a published range: nothing more";
        // A single entry: a second one would mean that the stop had applied the range again.
        EXPECT_EQ(processor.mCalls, (Texts { "sideway motion" }));
    }

} // namespace
} // namespace SWC::test
