#include "swc/swc/coutoplengthcontrol.h"

#include "parameters/pari/paramids.h"
#include "swc/swc/swcoperations_gen.h"
#include "swc/testing/coperationstest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace SWC::test {
namespace {

    using Texts = std::vector<std::string>;

    // Adds short ways to set the input and to count publications. Neither setter notifies anyone:
    // a new value takes effect when the test sends the notice.
    class LengthControlOutputs : public COperationsTest {
    protected:
        void link(PARI::PARAM_ID id, std::int32_t value)
        {
            processor.mControlLinks[id] = PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
        }
        // Takes the finished variant, so that one helper serves flags as well as numbers. No range
        // is given, which makes the element index fall back to 0..9999.
        void output(PARI::PARAM_ID id, PARI::CVariant* value)
        {
            processor.mStateOutputs[id] = PARI::CParameterPtr(new PARI::CParameter(id, value));
        }
        std::int32_t publications(PARI::PARAM_ID id) const
        {
            // Counts by id whatever the value, so a parameter published as NULL counts too. Null
            // pointers in the list are skipped before the id is read.
            return static_cast<std::int32_t>(std::count_if(controller.published.begin(), controller.published.end(),
                [id](const PARI::CParameterPtr& p) { return !p.isNull() && p->getId() == id; }));
        }
    };

    TEST_F(LengthControlOutputs, EnteringWithStitchCounterReplaySendsItsModeAndFlag)
    {
        link(PARI::SEW_LENGTH_CONTROL_MODE, 3);
        onOwner([&] { operations->onCLEnterScope(PARI::SEW_LENGTH_CONTROL_MODE); });
        // Id 82 is the mode and 123 the stitch counter flag; the mode has to be sent before the
        // flag.
        EXPECT_EQ(handed(), (Texts { "82=3", "123=false" }));
        EXPECT_EQ(controller.lastPublished(PARI::SEW_LENGTH_CONTROL_MODE), "3");

        // Both records are emptied, otherwise the texts of mode 3 would hide whether mode 0 sends
        // or publishes anything.
        processor.mValues.clear();
        controller.published.clear();
        link(PARI::SEW_LENGTH_CONTROL_MODE, 0);
        onOwner([&] { operations->onCLEnterScope(PARI::SEW_LENGTH_CONTROL_MODE); });
        EXPECT_EQ(handed(), Texts {});
        EXPECT_EQ(publications(PARI::SEW_LENGTH_CONTROL_MODE), 0) << "mode 0 publishes nothing";
    }

    TEST_F(LengthControlOutputs, AFinishedRecordingSwitchesTheCounterOff)
    {
        struct Case {
            std::int32_t mode;
            Texts sent;
        };
        // Measurement, stitch counter and millimetre counter go to their off modes 1, 3 and 7.
        // Manual has none, so the last case expects nothing to be sent.
        for (const Case& c :
            { Case { 5, { "82=1" } }, Case { 2, { "82=3" } }, Case { 6, { "82=7" } }, Case { 4, {} } }) {
            SCOPED_TRACE(c.mode);
            // Without this the mode sent in one round would still be there in the next, and the
            // manual case could not come out empty.
            processor.mValues.clear();
            link(PARI::SEW_LENGTH_CONTROL_MODE, c.mode);
            output(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, new PARI::CVariant(true));
            onOwner([&] { operations->onSOChangeValue(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED); });
            EXPECT_EQ(handed(), c.sent);
        }
    }

    TEST_F(LengthControlOutputs, ATitleIsPublishedOncePerIndexAndAgainForANewCombination)
    {
        output(PARI::SEW_ELEMENT_PATTERN_INDEX, new PARI::CVariant(1));
        onOwner([&] {
            // The second notice brings the same index 1, which is already remembered, so one title
            // is expected from the two.
            operations->onSOChangeValue(PARI::SEW_ELEMENT_PATTERN_INDEX);
            operations->onSOChangeValue(PARI::SEW_ELEMENT_PATTERN_INDEX);
        });
        EXPECT_EQ(publications(PARI::SEW_ELEMENT_PATT_TITLE), 1);
        EXPECT_EQ(controller.lastPublished(PARI::SEW_ELEMENT_PATT_TITLE), "unknown");
        // The index stays at 1; the changed combination id alone makes the operation forget its
        // titles and publish one again.
        processor.combinationId = 7;
        onOwner([&] { operations->onSOChangeValue(PARI::SEW_ELEMENT_PATTERN_INDEX); });
        EXPECT_EQ(publications(PARI::SEW_ELEMENT_PATT_TITLE), 2);
    }

    TEST_F(LengthControlOutputs, RepetitionsCountActionZeroAndRestartWithTheSegment)
    {
        // Both outputs are set before the first notice because the action handling also reads the
        // segment index. Two notices with action 0 raise the count to 2, and the segment notice
        // sets it to 0 before publishing it.
        output(PARI::SEW_ELEMENT_ACTION_INDEX, new PARI::CVariant(0));
        output(PARI::SEW_ELEMENT_SEGMENT_INDEX, new PARI::CVariant(2));
        onOwner([&] {
            operations->onSOChangeValue(PARI::SEW_ELEMENT_ACTION_INDEX);
            operations->onSOChangeValue(PARI::SEW_ELEMENT_ACTION_INDEX);
        });
        EXPECT_EQ(controller.lastPublished(PARI::SEW_SEGMENT_CURRENT_REPETITION), "2");
        onOwner([&] { operations->onSOChangeValue(PARI::SEW_ELEMENT_SEGMENT_INDEX); });
        EXPECT_EQ(controller.lastPublished(PARI::SEW_SEGMENT_CURRENT_REPETITION), "0");
    }

    TEST_F(LengthControlOutputs, ManualLengthHidesTheRepeatCountUntilTheModeLeavesIt)
    {
        link(PARI::SEW_PATTERN_REPEAT_COUNT, 3);
        link(PARI::SEW_LENGTH_CONTROL_MODE, 4);
        // Entering is what sets the manual state inside the operation. A change notice with mode 4
        // would not hide the count, so the test cannot start with one.
        onOwner([&] { operations->onCLEnterScope(PARI::SEW_LENGTH_CONTROL_MODE); });
        EXPECT_EQ(controller.lastPublished(PARI::SEW_PATTERN_REPEAT_COUNT), "NULL");

        controller.published.clear();
        link(PARI::SEW_LENGTH_CONTROL_MODE, 6);
        onOwner([&] {
            // The first notice ends manual and shows the 3 again. The second finds the manual
            // state already gone, which keeps the number of publications at one.
            operations->onCLChangeValue(PARI::SEW_LENGTH_CONTROL_MODE);
            operations->onCLChangeValue(PARI::SEW_LENGTH_CONTROL_MODE);
        });
        EXPECT_EQ(controller.lastPublished(PARI::SEW_PATTERN_REPEAT_COUNT), "3");
        EXPECT_EQ(publications(PARI::SEW_PATTERN_REPEAT_COUNT), 1) << "manual ends once";

        // Without a repeat count there is nothing to show again.
        processor.mControlLinks.erase(PARI::SEW_PATTERN_REPEAT_COUNT);
        link(PARI::SEW_LENGTH_CONTROL_MODE, 4);
        onOwner([&] { operations->onCLEnterScope(PARI::SEW_LENGTH_CONTROL_MODE); });
        // Entering manual publishes the repeat count as NULL, so the list is cleared after it;
        // what remains to be counted comes from the exit alone.
        controller.published.clear();
        onOwner([&] { operations->onCLExitScope(PARI::SEW_LENGTH_CONTROL_MODE); });
        EXPECT_EQ(publications(PARI::SEW_PATTERN_REPEAT_COUNT), 0);
    }

    TEST_F(LengthControlOutputs, SiblingSegmentsShowOneSegmentAndTheProcessorFollowsTheSibling)
    {
        struct {
            const char* what;
            bool zoom;
            std::int32_t segments;
            bool mirror;
            std::int32_t shownMaximum;
            // A rewoundTo of -1 means that the processor was not moved. A shownMaximum of 0 marks
            // the shrunken range, and 2 is the maximum that the segment output brings itself.
            std::int32_t rewoundTo;
        } const cases[] = {
            { "the sibling stands on the current segment", false, 3, false, 0, -1 },
            { "mirrored, the sibling names the last segment", false, 3, true, 0, 2 },
            { "a zoomed pattern has no sibling segments", true, 3, true, 2, -1 },
            { "more segments than siblings", false, 4, true, 2, -1 },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            processor.mControlLinks.clear();
            processor.mControlLinks[PARI::SEW_PATTERN_SIBLING_INDEX] = PARI::CParameterPtr(new PARI::CParameter(
                PARI::SEW_PATTERN_SIBLING_INDEX, new PARI::CVariant(0), new PARI::CVariant(0), new PARI::CVariant(2)));
            // A zoom of 1.0 is enough, since the operation asks whether the link exists and not
            // how large it is.
            if (c.zoom)
                processor.mControlLinks[PARI::SEW_ZOOM_X] = floatParameter(PARI::SEW_ZOOM_X, 1.0F);
            processor.mControlLinks[PARI::SEW_PATTERN_MIRROR_VERTICAL]
                = boolParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, c.mirror);
            processor.mSegmentCount = c.segments;
            // Position and rewind record are set back in each round, because the mirrored case
            // moves the processor and would otherwise influence the cases after it.
            processor.mPattern = 0;
            processor.mSegment = 0;
            processor.lastRewoundSegment = -1;
            processor.mStateOutputs[PARI::SEW_ELEMENT_SEGMENT_INDEX] = PARI::CParameterPtr(new PARI::CParameter(
                PARI::SEW_ELEMENT_SEGMENT_INDEX, new PARI::CVariant(0), new PARI::CVariant(0), new PARI::CVariant(2)));
            controller.published.clear();
            onOwner([&] { operations->onSOChangeValue(PARI::SEW_ELEMENT_SEGMENT_INDEX); });
            // The search runs from the back to find the latest segment index; a title and the
            // repetition can stand before it in the list.
            const auto shown = std::find_if(controller.published.rbegin(), controller.published.rend(),
                [](const PARI::CParameterPtr& p) { return p->getId() == PARI::SEW_ELEMENT_SEGMENT_INDEX; });
            ASSERT_NE(shown, controller.published.rend());
            EXPECT_EQ((*shown)->getMaxValue()->getInt(), c.shownMaximum);
            EXPECT_EQ(processor.lastRewoundSegment, c.rewoundTo);
        }
        processor.mSegmentCount = -1;
    }

    TEST_F(LengthControlOutputs, AnExitForAForeignKeyHasNoHandler)
    {
        // The operation is fetched and called directly, so that a key it has no case for reaches
        // its exit handler.
        auto* mode = dynamic_cast<COutOpLengthControlMode*>(
            operations->getOutOperation(generated::ESwcOperation::OutOpLengthControlMode));
        ASSERT_NE(mode, nullptr);
        onOwner([&] {
            // The flag key returns early without a trace. The scale key falls to the default
            // branch, so exactly one assertion is expected from the two calls.
            mode->onCLExitScope(PARI::SEW_LMS_IS_ACTIVE);
            mode->onCLExitScope(PARI::SEW_SCALE_X);
        });
        EXPECT_TRUE(traced("COutOpLengthControlMode::onCLExitScope( SEW_SCALE_X )  no handler available"));
        ASSERT_EQ(traces->assertions.size(), 1U);
        traces->assertions.clear();
        EXPECT_EQ(controller.published.size(), 0U) << "the flag keys do nothing";
    }

} // namespace
} // namespace SWC::test
