/*
 * Checks what the geometry output operations publish, hand over and call when a parameter changes,
 * enters or leaves its scope. A test sets control links, state outputs and answers of the
 * controller, sends a notice to one operation and compares the recorded texts in their exact
 * order. The texts read "id=value [min..max]", with NULL for a cleared value, so the ids and the
 * order are part of the expectation. Successive checks see what was recorded since the one before,
 * so the take calls cannot be moved freely.
 */
#include "swc/swc/coutopgeometry.h"

#include "parameters/pari/paramids.h"
#include "swc/testing/coperationstest.h"

#include <gtest/gtest.h>

namespace SWC::test {
namespace {

    using generated::ESwcOperation;
    using Texts = std::vector<std::string>;

    using GeometryOutputs = COperationsWithStarterTest;

    TEST_F(GeometryOutputs, AScaleIsPublishedWithinItsRangeWithTheCombinationsScale)
    {
        // The linked 2.7 lies above its maximum of 2.5, so id 215, the scale, is published as 2.5.
        // Id 3, the combination's scale, falls back to 1 in 0..1 because no pattern supplies one.
        link(PARI::SEW_SCALE_X, new PARI::CVariant(2.7F), new PARI::CVariant(0.5F), new PARI::CVariant(2.5F));
        notice(ESwcOperation::OutOpScaleXY, &COutOperation::onCLChangeValue, PARI::SEW_SCALE_X);
        EXPECT_EQ(takePublished(), (Texts { "3=1 [0..1]", "215=2.5 [0.5..2.5]" })) << "no pattern has a scale";
        EXPECT_EQ(takeCalls(),
            (Texts { "applyThreadTensionStrategies", "doUpdateCurrentStitch 215 0", "resetStitchSnapShot" }));

        // Patterns with scales give the combination's range and value.
        processor.mPatternCount = 2;
        // Pattern links are keyed by parameter and pattern index. Pattern 0 alone has a scale
        // although two patterns are counted, and its 1.2 in 0.5..2 is what id 3 takes over.
        processor.mPatternLinks[{ PARI::SEW_SCALE_X, 0 }] = PARI::CParameterPtr(new PARI::CParameter(
            PARI::SEW_SCALE_X, new PARI::CVariant(1.2F), new PARI::CVariant(0.5F), new PARI::CVariant(2.0F)));
        processor.mPattern = 0;
        notice(ESwcOperation::OutOpScaleXY, &COutOperation::onCLEnterScope, PARI::SEW_SCALE_X);
        EXPECT_EQ(takePublished(), (Texts { "3=1.2 [0.5..2]", "215=2.5 [0.5..2.5]" }));
        EXPECT_EQ(takeCalls(),
            (Texts { "resetMySpeedLimit", "applyThreadTensionStrategies", "setStateOfVirtualFunction 215 1" }))
            << "entering refreshes no stitch";
    }

    TEST_F(GeometryOutputs, TheCombinationScaleTakesThePatternsRangeAndClearsTheSameSizeKeysOnLeaving)
    {
        processor.mPatternCount = 1;
        processor.mPatternLinks[{ PARI::SEW_SCALE_X, 0 }] = PARI::CParameterPtr(new PARI::CParameter(
            PARI::SEW_SCALE_X, new PARI::CVariant(0.8F), new PARI::CVariant(0.5F), new PARI::CVariant(1.5F)));
        // The combination's own 0.3 in 0..1 must not reach the screen: the pattern's 0.8 in
        // 0.5..1.5 is expected under both scale ids.
        link(PARI::SEW_COMBINATION_SCALE_X, new PARI::CVariant(0.3F), new PARI::CVariant(0.0F),
            new PARI::CVariant(1.0F));
        notice(ESwcOperation::OutOpCombinationScaleXY, &COutOperation::onCLEnterScope, PARI::SEW_COMBINATION_SCALE_X);
        EXPECT_EQ(takePublished(), (Texts { "215=0.8 [0.5..1.5]", "3=0.8 [0.5..1.5]", "584=false", "583=false" }));
        notice(ESwcOperation::OutOpCombinationScaleXY, &COutOperation::onCLExitScope, PARI::SEW_COMBINATION_SCALE_X);
        // Leaving clears id 3 and the two flags 584 and 583, while the pattern's scale, id 215, is
        // not touched.
        EXPECT_EQ(takePublished(), (Texts { "3=NULL", "584=NULL", "583=NULL" }));
    }

    TEST_F(GeometryOutputs, OnlyABaselineThatMovesMoreThanATolerenceResetsTheSnapshot)
    {
        // The rounds build on each other, so their order matters. The first position resets, a
        // step of 0.0005 does not, 1.002 is far enough from both earlier positions to reset, and
        // repeating 1.002 changes nothing.
        for (const auto& [position, resets] : std::vector<std::pair<float, bool>> {
                 { 1.0F, true }, { 1.0005F, false }, { 1.002F, true }, { 1.002F, false } }) {
            SCOPED_TRACE(position);
            // The position is read from the state output; the notice below carries a different
            // key, so the operation has to look the position up itself.
            stateOutput(PARI::SEW_BASELINE_POSITION, new PARI::CVariant(position));
            notice(ESwcOperation::OutOpBaselinePosition, &COutOperation::onSOChangeValue,
                PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE);
            EXPECT_EQ(takeCalls(), resets ? Texts { "resetStitchSnapShot" } : Texts {});
        }
    }

    TEST_F(GeometryOutputs, WithoutAFabricFeedXTheSidewaysGeometryIsNotPublished)
    {
        link(PARI::SEW_BALANCE_X, new PARI::CVariant(0.5F));
        link(PARI::SEW_PATTERN_ORIENTATION_ANGLE, new PARI::CVariant(90.0F));
        for (const ESwcOperation which : { ESwcOperation::OutOpBalanceX, ESwcOperation::OutOpOrientationAngle })
            notice(which, &COutOperation::onCLChangeValue,
                which == ESwcOperation::OutOpBalanceX ? PARI::SEW_BALANCE_X : PARI::SEW_PATTERN_ORIENTATION_ANGLE);
        // Both parameters have values here, so the empty lists come from the missing feed and not
        // from missing links.
        EXPECT_EQ(takePublished(), Texts {});
        EXPECT_EQ(takeCalls(), Texts {});

        // The same link and notice now get through, which shows that the controller's answer is
        // asked for at the time of the notice.
        controller.answers["hasFabricFeedX"] = true;
        notice(ESwcOperation::OutOpBalanceX, &COutOperation::onCLChangeValue, PARI::SEW_BALANCE_X);
        EXPECT_EQ(takePublished(), Texts { "12=0.5" });
        EXPECT_EQ(
            takeCalls(), (Texts { "updateSidewayMotion 0", "doUpdateCurrentStitch 12 0", "resetStitchSnapShot" }));
    }

    TEST_F(GeometryOutputs, TheOrientationOfAConnectingPatternLeavesTheScreen)
    {
        controller.answers["hasFabricFeedX"] = true;
        link(PARI::SEW_PATTERN_ORIENTATION_ANGLE, new PARI::CVariant(90.0F));
        // Type 44 makes the operation publish NULL for the angle although a link with 90 exists.
        // Both the scope change and the entry do so, hence two entries.
        stateOutput(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(44));
        notice(
            ESwcOperation::OutOpOrientationAngle, &COutOperation::onCLChangeScope, PARI::SEW_PATTERN_ORIENTATION_ANGLE);
        notice(
            ESwcOperation::OutOpOrientationAngle, &COutOperation::onCLEnterScope, PARI::SEW_PATTERN_ORIENTATION_ANGLE);
        EXPECT_EQ(takePublished(), (Texts { "334=NULL", "334=NULL" }));
        const Texts calls = takeCalls();
        // Just the two notifications are counted, one per notice; other calls in the list are left
        // open.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "notifyStitchPatternParameter"), 2);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "notifyThreadTension"), 2);

        stateOutput(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(1));
        notice(
            ESwcOperation::OutOpOrientationAngle, &COutOperation::onCLChangeScope, PARI::SEW_PATTERN_ORIENTATION_ANGLE);
        // With type 1 the same link shows its 90 again, so hiding the angle did not alter the
        // linked value.
        EXPECT_EQ(takePublished(), Texts { "334=90" });
    }

    TEST_F(GeometryOutputs, BalanceOffsetsCountOnlyWhileAPatternOffsetIsSet)
    {
        link(PARI::SEW_CHANGE_PATTERN_OFFSET_X, new PARI::CVariant(0));
        link(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, new PARI::CVariant(0));
        // A balance of 5 is linked from the start, yet with both offsets at 0 the operation hands
        // over 0 for 404 and 405 and clears them on the screen. The changed offset itself, id 382,
        // is still published.
        link(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, new PARI::CVariant(5));
        notice(ESwcOperation::OutOpChangePatternOffset, &COutOperation::onCLChangeValue,
            PARI::SEW_CHANGE_PATTERN_OFFSET_X);
        EXPECT_EQ(takeHanded(), (Texts { "404=0", "405=0" }));
        EXPECT_EQ(takePublished(), (Texts { "404=NULL", "405=NULL", "382=0" }));
        notice(ESwcOperation::OutOpChangePatternOffset, &COutOperation::onCLChangeValue,
            PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X);
        EXPECT_EQ(takePublished(), (Texts { "404=NULL", "405=NULL" })) << "the balance itself is not published";
        EXPECT_EQ(takeHanded(), (Texts { "404=0", "405=0" }));

        // One offset other than 0 is enough: Y at 200 lets the X balance of 5 through, and nothing
        // is overwritten with 0 any more.
        link(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, new PARI::CVariant(200));
        notice(ESwcOperation::OutOpChangePatternOffset, &COutOperation::onCLChangeValue,
            PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X);
        EXPECT_EQ(takeHanded(), Texts {});
        EXPECT_EQ(takePublished(), Texts { "404=5" });
        notice(
            ESwcOperation::OutOpChangePatternOffset, &COutOperation::onCLExitScope, PARI::SEW_CHANGE_PATTERN_OFFSET_Y);
        EXPECT_EQ(takePublished(), (Texts { "383=NULL", "405=NULL" })) << "an offset leaves with its balance";
    }

    TEST_F(GeometryOutputs, AMirroredPatternRestartsAtItsStartAndRepublishesTheOffset)
    {
        processor.mPattern = 1;
        link(PARI::SEW_OFFSET_X, new PARI::CVariant(1.5F));
        link(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, new PARI::CVariant(true));
        notice(
            ESwcOperation::OutOpMirrorHorizontal, &COutOperation::onCLChangeValue, PARI::SEW_PATTERN_MIRROR_HORIZONTAL);
        // The rewind has to name the current pattern, 1. The offset, id 214, is published ahead of
        // the mirror flag, id 34.
        EXPECT_EQ(processor.rewinds(), Texts { "rewind 1" });
        EXPECT_EQ(takePublished(), (Texts { "214=1.5", "34=true" }));
    }

} // namespace
} // namespace SWC::test
