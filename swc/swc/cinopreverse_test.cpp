/*
 * Sends keys and parameter changes through the operations and compares what reaches a fake
 * processor with the expected texts. A test sets links, counts and position, triggers the input,
 * then collects the handed parameters with takeHanded() and the restarts with processor.rewinds().
 * Handed texts read "id=value", with a trailing "!" where the operation passed true as second
 * argument to handToProcessor; "rewind 1" names the pattern restarted. Collecting also empties the
 * record, so each expectation covers only what happened since the previous one.
 */
#include "swc/swc/cinopreverse.h"

#include "parameters/pari/paramids.h"
#include "swc/testing/coperationstest.h"

#include <gtest/gtest.h>

namespace SWC::test {
namespace {

    using generated::ESwcOperation;
    using Texts = std::vector<std::string>;

    class ReverseAndSelectionInputs : public COperationsWithStarterTest {
    protected:
        // Goes in by parameter, so the path from parameter id to operation is tested as well;
        // execute() names its operation directly.
        void change(PARI::CParameterPtr parameter)
        {
            onOwner([&] { operations->deliverParameterChange(parameter); });
            onOwner([] {});
        }
        // A segment-change key press at pattern 0, segment s, action a.
        void segmentChange(std::int32_t segment, std::int32_t action = 0)
        {
            processor.mPattern = 0;
            processor.mSegment = segment;
            processor.mAction = action;
            execute(ESwcOperation::InOpSegmentChange);
        }
        // Fixes the combination at one pattern. Tests that select among patterns set mPatternCount
        // themselves.
        void counts(std::int32_t segments, std::int32_t actions)
        {
            processor.mPatternCount = 1;
            processor.mSegmentCount = segments;
            processor.mActionCount = actions;
        }
        // Gives -1 when the restart named no segment.
        std::int32_t rewoundSegment() const { return processor.lastRewoundSegment; }
    };

    TEST_F(ReverseAndSelectionInputs, KeysHandTheirValues)
    {
        // Reverse sewing and reverse iteration share id 262, so the first four keys yield the same
        // pair twice, and the order of this list is the order expected below.
        for (const ESwcOperation which :
            { ESwcOperation::InOpTemporaryReverseSewingStart, ESwcOperation::InOpTemporaryReverseSewingStop,
                ESwcOperation::InOpTemporaryReverseIterationStart, ESwcOperation::InOpTemporaryReverseIterationStop,
                ESwcOperation::InOpBackSteppingPressed, ESwcOperation::InOpBackSteppingReleased })
            execute(which);
        EXPECT_EQ(takeHanded(), (Texts { "262=true", "262=false", "262=true", "262=false", "319=true", "319=false" }));
        // The iteration request comes out under another id, 226, with its value kept.
        change(boolParameter(PARI::SEW_PERMANENT_REVERSE_ITERATION, true));
        EXPECT_EQ(takeHanded(), (Texts { "226=true" }));
    }

    TEST_F(ReverseAndSelectionInputs, ABreakRequestAlwaysAsksForTheBreakUnlessThePatternForbidsIt)
    {
        // Each request carries 0 and still comes out as 1, because a break request ignores its
        // value.
        change(intParameter(PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END, 0));
        change(intParameter(PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END, 0));
        change(intParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, 0));
        // From here the pattern forbids its break, so the same operation that just gave "107=1"
        // gives "107=0".
        processor.mProperties[PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END_NOT_ALLOWED]
            = boolParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END_NOT_ALLOWED, true);
        execute(ESwcOperation::InOpPatternTemporaryBreakAtEnd);
        EXPECT_EQ(takeHanded(), (Texts { "106=1", "105=1", "107=1", "107=0" }));
    }

    TEST_F(ReverseAndSelectionInputs, TheSegmentChangeFollowsTheLengthControlInForce)
    {
        // One row per length control mode and drive state; handed and rewinds are the complete
        // output expected from a single key press.
        struct Case {
            const char* what;
            std::int32_t mode;
            bool running;
            std::int32_t actions;
            Texts handed;
            Texts rewinds;
        };
        const Texts none;
        const Texts restart { "rewind 0" };
        // Rows differ mainly in whether the action count is small enough for a restart. Recording
        // with three actions shows the effect of the drive: it restarts when stopped and only
        // hands over the change when running. The replay rows expect no output at all, even with a
        // single action.
        const Case cases[] = {
            { "no length control", 0, false, 2, { "20=true" }, restart },
            { "no length control, many actions", 0, false, 5, { "20=true" }, none },
            { "an unknown mode is none", 9, false, 1, { "20=true" }, restart },
            { "LMS replay", 1, false, 1, none, none },
            { "stitch-counter replay", 3, false, 1, none, none },
            { "mm-counter replay", 7, true, 1, none, none },
            { "manual, stopped", 4, false, 5, none, restart },
            { "manual, running without a break link", 4, true, 2, { "20=true" }, restart },
            { "recording, three actions while stopped", 5, false, 3, { "20=true" }, restart },
            { "recording, three actions while running", 6, true, 3, { "20=true" }, none },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The link is set again for each row, and no stitch counter is linked. The recording
            // rows therefore show no corrected count, and three actions at action 0 still move on
            // to the next segment.
            link(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(c.mode));
            controller.answers["isMainDriveRunning"] = c.running;
            counts(3, c.actions);
            segmentChange(1);
            EXPECT_EQ(takeHanded(), c.handed);
            EXPECT_EQ(processor.rewinds(), c.rewinds);
        }
    }

    TEST_F(ReverseAndSelectionInputs, AStraightStitchRestartsWithoutTheChangeAndTheLastSegmentGoesBackToTheFirst)
    {
        // 0.005 lies under the limit of 0.01. With the seven actions set below, an ordinary stitch
        // would hand over the change and not restart, so the result can only come from the scale.
        link(PARI::SEW_SCALE_X, new PARI::CVariant(0.005F));
        counts(3, 7);
        segmentChange(1);
        EXPECT_EQ(takeHanded(), Texts {});
        EXPECT_EQ(processor.rewinds(), Texts { "rewind 0" });
        EXPECT_EQ(rewoundSegment(), 2);
        // Segment 2 is the last of three, so the next one wraps to 0.
        segmentChange(2);
        EXPECT_EQ(rewoundSegment(), 0);
    }

    TEST_F(ReverseAndSelectionInputs, RecordingCorrectsTheStitchCounterForTheStitchesSewnAgain)
    {
        // Mode 2 restarts with the correction, which the rows below trace through the stitch
        // counter.
        link(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(2));
        struct Case {
            const char* what;
            std::int32_t count;
            std::int32_t segments;
            std::int32_t actions;
            std::int32_t action;
            bool inWindow;
            Texts handed;
            bool restarts;
        };
        // The drive is stopped in these rows. In order: 1 - 2 is raised to 1; 10 - (1 + 2) = 7; 10
        // - (0 + 1) = 9; at the first of three actions one stitch comes off and there is no
        // restart; further on, 10 - 2 = 8. The change precedes the counter in each list.
        const Case cases[] = {
            { "a count of 1 stays 1", 1, 3, 2, 1, false, { "20=true", "63=1!" }, true },
            { "three segments, in the window", 10, 3, 2, 1, true, { "20=true", "63=7!" }, true },
            { "two segments", 10, 2, 1, 0, false, { "20=true", "63=9!" }, true },
            { "many actions at the first: stays in the segment", 10, 3, 3, 0, false, { "20=true", "63=9!" }, false },
            { "many actions further on", 10, 3, 3, 2, true, { "20=true", "63=8!" }, true },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            link(PARI::SEW_STITCH_COUNTER_AMOUNT, new PARI::CVariant(c.count));
            controller.answers["isInTriggerWindow"] = c.inWindow;
            counts(c.segments, c.actions);
            // The press happens in segment 0, so a restart aims at segment 1; the rewind text
            // shows only the pattern.
            segmentChange(0, c.action);
            EXPECT_EQ(takeHanded(), c.handed);
            EXPECT_EQ(processor.rewinds(), c.restarts ? Texts { "rewind 0" } : Texts {});
        }
    }

    TEST_F(ReverseAndSelectionInputs, APatternIsSelectedThroughTheStarterAndAnIndexOutsideTheCombinationIsIgnored)
    {
        // Valid indices are 0 and 1.
        processor.mPatternCount = 2;
        change(intParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, 1));
        EXPECT_EQ(processor.rewinds(), Texts { "rewind 1" });
        const Texts calls = controller.take();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "setBaseAxisFlag 1"), calls.end());
        // The tension update has to stay the last controller call, after the base axis flag has
        // been handled.
        EXPECT_EQ(calls.back(), "doUpdateThreadTension");

        // Index 2 equals the count and is the first one outside; -1 tests the lower bound. Neither
        // may cause a restart.
        change(intParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, 2));
        change(intParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, -1));
        EXPECT_EQ(processor.rewinds(), Texts {});
        EXPECT_EQ(typeOf("CInOpSelectPattern::onParameterChanged( SEW_ELEMENT_PATTERN_INDEX )  pattern 2 is not in the "
                         "combination, ignored"),
            TCSI::eTraceError);

        // A segment request does not name its pattern, so the fake supplies pattern 1 as state
        // output. The restart must then combine both: pattern 1, segment 3.
        processor.mStateOutputs[PARI::SEW_ELEMENT_PATTERN_INDEX] = intParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, 1);
        change(intParameter(PARI::SEW_ELEMENT_SEGMENT_INDEX, 3));
        EXPECT_EQ(processor.rewinds(), Texts { "rewind 1" });
        EXPECT_EQ(rewoundSegment(), 3);
    }

    TEST_F(ReverseAndSelectionInputs, ARewindGoesToThePatternStartAndTheOtherStartsAreReported)
    {
        // The rewind reads no index from the request; it returns to the start of whichever pattern
        // is current, here 1, and names no segment.
        processor.mPattern = 1;
        link(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(false));
        execute(ESwcOperation::InOpPatternRewind);
        EXPECT_EQ(processor.rewinds(), Texts { "rewind 1" });
        EXPECT_EQ(rewoundSegment(), -1);

        link(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true));
        execute(ESwcOperation::InOpPatternRewind);
        // Addressed to the rewind operation by name, because a plain change of the segment index
        // goes to the segment selection.
        request(ESwcOperation::InOpPatternRewind, intParameter(PARI::SEW_ELEMENT_SEGMENT_INDEX, 0));
        request(ESwcOperation::InOpPatternRewind, intParameter(PARI::SEW_SCALE_X, 0));
        // The assertions arrive in call order: the combination rewind from the key, then the
        // segment index, then an id with no rewind level.
        EXPECT_EQ(traces->takeAssertions(),
            (std::vector<std::pair<std::string, std::int32_t>> { { "swc/cinoppatternrewind", 100 },
                { "swc/cinoppatternrewind", 110 }, { "swc/cinoppatternrewind", 115 } }));
        EXPECT_TRUE(traced("CInOpPatternRewind::notifyChange( SEW_ELEMENT_COMBINATION_INDEX )  rewind to "
                           "CombinationStart not implemented"));
        EXPECT_TRUE(traced(
            "CInOpPatternRewind::notifyChange( SEW_ELEMENT_SEGMENT_INDEX )  rewind to SegmentStart not implemented"));
        EXPECT_TRUE(traced("CInOpPatternRewind::notifyChange( SEW_SCALE_X )  no defined rewind"));
        // None of the three reported requests may have moved the sewing position.
        EXPECT_EQ(processor.rewinds(), Texts {});
    }

} // namespace
} // namespace SWC::test
