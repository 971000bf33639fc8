#include "swc/swc/coutopstitchshape.h"

#include "parameters/pari/paramids.h"
#include "swc/swc/cswcfunctionchain.h"
#include "swc/swc/cswcfunctionchaincontroller.h"
#include "swc/swc/iswcstitchmanager.h"
#include "swc/testing/coperationstest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace SWC::test {
namespace {

    using Texts = std::vector<std::string>;

    // Counts the post-processing requests.
    class CPostProcessingStitchManager : public ISwcStitchManager {
    public:
        bool startBehavior() override { return true; }
        void enterEditing() override {}
        void quitEditing() override {}
        bool isEditing() const override { return false; }
        bool isDeselected() const override { return false; }
        bool queryPatternSelected(std::int32_t&) override { return false; }
        std::int32_t getState() const override { return 0; }
        void generateDedicatedExport() override {}
        void startSewing(std::int32_t) override {}
        void reapplyCombinationMode() override {}
        void requestPostProcessing(bool forced) override { requests.push_back(forced); }
        std::vector<bool> requests;
    };

    class StitchShapeOutputs : public COperationsTest {
    protected:
        void SetUp() override
        {
            COperationsTest::SetUp();
            controller.stitchManager = &stitchManager;
        }
        void link(PARI::PARAM_ID id, std::int32_t value)
        {
            processor.mControlLinks[id] = PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
        }
        std::int32_t publications(PARI::PARAM_ID id) const { return controller.publications(id); }

        CPostProcessingStitchManager stitchManager;
    };

    TEST_F(StitchShapeOutputs, TheTaperingLengthGoesOnTheStepAndNotBelowTheSegmentsNeed)
    {
        struct {
            const char* what;
            std::vector<double> step;
            std::vector<float> segments; // of segment 0 and 2; none when empty
            float tapering;
            float corrected;
            float minimum;
        } const cases[] = {
            { "1.42 on the step is 1.5, below 1.0 + 0.3 + 0.3", { 0.3 }, { 1.0F, 0.2F }, 1.42F, 1.6F, 1.6F },
            { "on the step above the minimum", { 0.3 }, { 1.0F, 0.2F }, 2.0F, 2.1F, 1.6F },
            { "no segment lengths: one step", { 0.3 }, {}, 0.1F, 0.3F, 0.3F },
            { "without a length step 0.3 stays", {}, {}, 0.5F, 0.6F, 0.3F },
            { "the processor's step", { 0.5 }, {}, 1.2F, 1.0F, 0.5F },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            processor.mValues.clear();
            processor.mElementLinks.clear();
            processor.mLengthStep = c.step;
            if (!c.segments.empty()) {
                processor.mElementLinks[{ PARI::SEW_SEGMENT_LENGTH, 0, 0 }]
                    = floatParameter(PARI::SEW_SEGMENT_LENGTH, c.segments[0]);
                processor.mElementLinks[{ PARI::SEW_SEGMENT_LENGTH, 0, 2 }]
                    = floatParameter(PARI::SEW_SEGMENT_LENGTH, c.segments[1]);
            }
            processor.mControlLinks[PARI::SEW_PATTERN_TAPERING_LENGTH]
                = floatParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, c.tapering);
            onOwner([&] { operations->onCLChangeValue(PARI::SEW_PATTERN_TAPERING_LENGTH); });
            ASSERT_EQ(processor.mValues.size(), 1U);
            const PARI::CParameterPtr& sent = processor.mValues[0];
            EXPECT_NEAR(sent->getValue(PARI::LAYER_TEMP)->getFloat(), c.corrected, 1e-5);
            EXPECT_NEAR(sent->getMinValue()->getFloat(), c.minimum, 1e-5);
        }
        processor.mLengthStep.clear();
        EXPECT_EQ(controller.take().back(), "resetStitchSnapShot") << "the snapshot follows the correction";
    }

    TEST_F(StitchShapeOutputs, ManualLengthControlHidesTheTaperingLength)
    {
        processor.mControlLinks[PARI::SEW_MANUAL_IS_ACTIVE] = boolParameter(PARI::SEW_MANUAL_IS_ACTIVE, true);
        processor.mControlLinks[PARI::SEW_PATTERN_TAPERING_LENGTH]
            = floatParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, 1.5F);
        onOwner([&] { operations->onCLEnterScope(PARI::SEW_PATTERN_TAPERING_LENGTH); });
        EXPECT_EQ(controller.lastPublished(PARI::SEW_PATTERN_TAPERING_LENGTH), "NULL");
        EXPECT_EQ(handed(), Texts {});
    }

    TEST_F(StitchShapeOutputs, TheSkipTestSkipsAllButEveryNPlusFirstAction)
    {
        struct {
            std::int32_t count;
            std::int32_t action;
            bool skipped;
        } const cases[] = { { 2, 4, true }, { 2, 3, false }, { 10, 4, false }, { 0, 4, false }, { -1, 4, false } };
        processor.mActionCount = 10;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.count) + " at " + std::to_string(c.action));
            processor.mAction = c.action;
            EXPECT_EQ(COutOpSkipStitches::isSkipped(c.count), c.skipped);
        }
    }

    TEST_F(StitchShapeOutputs, SkippedStitchesNeedTheClutch)
    {
        processor.mActionCount = 10;
        processor.mAction = 4;
        processor.mPattern = 0;
        link(PARI::SEW_SKIP_STITCHES_COUNT, 2);
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_SKIP_STITCHES_COUNT); });
        EXPECT_EQ(controller.take(), Texts {}) << "no clutch";
        EXPECT_EQ(publications(PARI::SEW_SKIP_STITCHES_COUNT), 0);
        EXPECT_TRUE(stitchManager.requests.empty());

        controller.answers["hasNeedleBarClutch"] = true;
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_SKIP_STITCHES_COUNT); });
        EXPECT_EQ(controller.take(),
            (Texts { "setClutchInvolvementEnabled 1", "setNeedleBarClutchState 1", "doUpdateCurrentStitch 213 0",
                "restartStitchSnapShot 0", "addChangedParameter 213" }));
        EXPECT_EQ(stitchManager.requests, std::vector<bool> { false }) << "not forced";
    }

    TEST_F(StitchShapeOutputs, ElongationAndDensityAskForPostProcessingBeforeTheyPublish)
    {
        link(PARI::SEW_ELONGATION_X, 2);
        link(PARI::SEW_STITCH_DENSITY, 3);
        onOwner([&] {
            operations->onCLChangeValue(PARI::SEW_ELONGATION_X);
            operations->onCLChangeRange(PARI::SEW_ELONGATION_X);
            operations->onCLChangeScope(PARI::SEW_STITCH_DENSITY);
        });
        EXPECT_EQ(stitchManager.requests.size(), 2U) << "the elongation's range change does not recompile";
        EXPECT_EQ(publications(PARI::SEW_ELONGATION_X), 2);
        EXPECT_EQ(publications(PARI::SEW_STITCH_DENSITY), 1);
    }

    TEST_F(StitchShapeOutputs, TheSegmentChangeIsWrittenIntoThePatternAndEverySegment)
    {
        processor.mPattern = 1;
        processor.mSegmentCount = 3;
        for (std::int32_t segment : { -1, 0, 2 })
            processor.mElementLinks[{ PARI::SEW_SEGMENT_CHANGE, 1, segment }]
                = boolParameter(PARI::SEW_SEGMENT_CHANGE, true);
        link(PARI::SEW_LENGTH_CONTROL_MODE, 3);
        onOwner([&] { operations->onCLEnterScope(PARI::SEW_SEGMENT_CHANGE); });
        EXPECT_EQ(handed(), (Texts { "20=true", "20=true", "20=true" })) << "no manual link: replay changes segments";

        processor.mValues.clear();
        link(PARI::SEW_LENGTH_CONTROL_MODE, 2);
        onOwner([&] { operations->onCLEnterScope(PARI::SEW_SEGMENT_CHANGE); });
        EXPECT_EQ(handed(), (Texts { "20=false", "20=false", "20=false" }));
    }

    TEST_F(StitchShapeOutputs, TheLastRepetitionStartsTheWaitingSecuringChain)
    {
        controller.answers["isInSewingMode"] = true;
        processor.mPattern = 0;
        for (const std::int32_t remainder : { 2, 1 }) {
            SCOPED_TRACE(remainder);
            onOwner([&] { chains->getSecuring()->receiveEvSWCPrimeFunctionChain(2, true); });
            onOwner([] {});
            ASSERT_TRUE(chains->getSecuring()->isTriggerPending());
            link(PARI::SEW_PATTERN_REPEAT_REMAINDER, remainder);
            processor.mStateOutputs[PARI::SEW_PATTERN_REPEAT_REMAINDER]
                = processor.mControlLinks[PARI::SEW_PATTERN_REPEAT_REMAINDER];
            onOwner([&] { operations->onSOChangeValue(PARI::SEW_PATTERN_REPEAT_REMAINDER); });
            onOwner([] {});
            EXPECT_EQ(chains->getSecuring()->isTriggerPending(), remainder > 1);
        }
    }

    TEST_F(StitchShapeOutputs, TheSiblingZoomsOrSelectsItsSegment)
    {
        processor.mControlLinks[PARI::SEW_PATTERN_SIBLING_INDEX] = PARI::CParameterPtr(new PARI::CParameter(
            PARI::SEW_PATTERN_SIBLING_INDEX, new PARI::CVariant(1), new PARI::CVariant(0), new PARI::CVariant(2)));
        processor.mControlLinks[PARI::SEW_ZOOM_X] = floatParameter(PARI::SEW_ZOOM_X, 1.0F);
        processor.mPattern = 0;
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_PATTERN_SIBLING_INDEX); });
        EXPECT_EQ(handed(), Texts { "563=0.67" });
        EXPECT_EQ(controller.lastPublished(PARI::SEW_PATTERN_SIBLING_INDEX), "1");

        // Without a zoom, three siblings over three segments: the segment
        // follows, mirrored when the pattern is.
        processor.mValues.clear();
        processor.mControlLinks.erase(PARI::SEW_ZOOM_X);
        processor.mControlLinks[PARI::SEW_PATTERN_MIRROR_VERTICAL]
            = boolParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, true);
        processor.mSegmentCount = 3;
        controller.answers["isCombinationMode"] = true;
        processor.rewinds();
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_PATTERN_SIBLING_INDEX); });
        EXPECT_EQ(processor.rewinds(), Texts { "rewind 0" });
        EXPECT_EQ(processor.lastRewoundSegment, 1);
        processor.mControlLinks[PARI::SEW_PATTERN_SIBLING_INDEX] = PARI::CParameterPtr(new PARI::CParameter(
            PARI::SEW_PATTERN_SIBLING_INDEX, new PARI::CVariant(0), new PARI::CVariant(0), new PARI::CVariant(2)));
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_PATTERN_SIBLING_INDEX); });
        EXPECT_EQ(processor.lastRewoundSegment, 2);
        EXPECT_EQ(handed(), Texts {});
        processor.mSegmentCount = -1;
    }

    TEST_F(StitchShapeOutputs, TheCuttingSpaceShowsAsTheDarningLengthOfEachLayerItHas)
    {
        PARI::CParameterPtr space = floatParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 8.0F);
        space->setUserFloat(9.0F);
        space->setTempFloat(10.0F);
        processor.mControlLinks[PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH] = space;
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH); });
        EXPECT_EQ(handed(), Texts {}) << "no darning length";
        EXPECT_EQ(controller.lastPublished(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH), "10");

        PARI::CParameterPtr darning = floatParameter(PARI::SEW_PATTERN_DARNING_LENGTH, 1.0F);
        darning->setTempFloat(2.0F);
        processor.mControlLinks[PARI::SEW_PATTERN_DARNING_LENGTH] = darning;
        processor.mCalls.clear();
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH); });
        EXPECT_EQ(processor.mCalls, (Texts { "value 395 layer 2", "value 395 layer 0" }))
            << "the layers the darning length has";
        ASSERT_FALSE(processor.mValues.empty());
        const PARI::CParameterPtr& sent = processor.mValues.front();
        EXPECT_FLOAT_EQ(sent->getValue(PARI::LAYER_TEMP, false)->getFloat(), 10.0F);
        EXPECT_FLOAT_EQ(sent->getValue(PARI::LAYER_USER, false)->getFloat(), 9.0F);
        EXPECT_FLOAT_EQ(sent->getValue(PARI::LAYER_DEFAULT, false)->getFloat(), 8.0F);
        EXPECT_EQ(controller.publications(PARI::SEW_PATTERN_DARNING_LENGTH), 1) << "the darning length is published";
    }

    TEST_F(StitchShapeOutputs, RepeatCountsRebuildTheSnapshot)
    {
        link(PARI::SEW_PATTERN_REPEAT_COUNT, 3);
        processor.mPattern = 1;
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_PATTERN_REPEAT_COUNT); });
        EXPECT_EQ(controller.take(), (Texts { "addChangedParameter 23", "resetStitchSnapShot" }));
        onOwner([&] { operations->onCLExitScope(PARI::SEW_PATTERN_REPEAT_COUNT); });
        EXPECT_EQ(controller.take().back(), "restartStitchSnapShot 1") << "the current pattern after an exit";
    }

    TEST_F(StitchShapeOutputs, TheHiddenSegmentHidesTheSegmentChangeByMode)
    {
        struct {
            std::int32_t mode;
            const char* shown;
        } const cases[] = { { 2, "false" }, { 4, "false" }, { 1, "NULL" }, { 7, "NULL" } };
        link(PARI::SEW_HIDDEN_SEGMENT, 1);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.mode);
            controller.published.clear();
            link(PARI::SEW_LENGTH_CONTROL_MODE, c.mode);
            onOwner([&] { operations->onCLEnterScope(PARI::SEW_HIDDEN_SEGMENT); });
            EXPECT_EQ(controller.lastPublished(PARI::SEW_SEGMENT_CHANGE), c.shown);
        }
        processor.mControlLinks.erase(PARI::SEW_LENGTH_CONTROL_MODE);
        controller.published.clear();
        onOwner([&] { operations->onCLEnterScope(PARI::SEW_HIDDEN_SEGMENT); });
        EXPECT_EQ(controller.lastPublished(PARI::SEW_SEGMENT_CHANGE), "none") << "nothing without a mode";
    }

} // namespace
} // namespace SWC::test
