/*
 * Drives the stitch processor with small hand-built element trees and checks the stitch list it
 * fills in for display. Most tests follow one path: set up the processor's parameters, build a
 * combination of patterns, segments and actions, hand it over with setCombination(), run
 * process(), then take a snapshot and read it back. The fixture owns one list that successive
 * snapshots refill, and its helpers flatten that list into plain values for comparison. Positions
 * and feeds go in as millimetres and come out as whole thousandths, as offsets from the previous
 * stitch. Some tests change the tree after process() and take another snapshot directly, because
 * those changes take effect without a new run.
 */
#include "usp/testing/cprocessortest.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swci/csewpatternstitches.h"
#include "trace/tcsi/ctracearea.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/usp/usptrace.h"
#include "swc/swci/csewsegmentstitches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace USP::test {
namespace {

    // Holds what a snapshot call reads and writes, so that a test can change one input, call again
    // and compare. The tree, the processor, the trace and the error reports come from the base
    // fixture.
    class CSnapshotTest : public CProcessorTest {
    protected:
        // Patterns of one segment each of the given actions (X step, feed);
        // without the concatenation stitch.
        void build(const std::vector<std::vector<std::array<double, 3>>>& patterns)
        {
            // Finalizing is switched off here for the processor and below for each pattern, so the
            // stitches a test counts come from its own actions and no closing stitch is added.
            setUpWith({ boolParameter(PARI::SEW_FINALIZE_PATTERN, false) });
            m_tree = RcTestElementPtr(new CTestElement(1, "C"));
            for (const auto& actions : patterns) {
                // The title uses the child count from before the insertion, so patterns are named
                // P0, P1, P2 and a title matches its pattern's index.
                CTestElement* pattern = m_tree->addPattern("P" + std::to_string(m_tree->getChildCount()));
                pattern->setProperty(boolParameter(PARI::SEW_FINALIZE_PATTERN, false));
                CTestElement* segment = pattern->addSegment("S");
                // An action written with two numbers has 0.0 as its third, since aggregate
                // initialization zeroes the rest. The third value is the cross feed, which adds to
                // the X step: { 4.5, 0.0, 0.5 } lands at 5 mm.
                for (const auto& a : actions)
                    segment->addAction(a[0], a[1], a[2]);
            }
            // A snapshot needs both steps: getVisualStitchSnapshot() returns false when no
            // combination is set and also once reset(0) has undone the processing.
            ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
            ASSERT_TRUE(mProcessor->process(0));
        }
        // An index of -1 stands for no restriction, so (-1, -1) asks for the whole combination and
        // (2, -1) for all of pattern 2. The result lands in the shared list, replacing what the
        // previous call left there.
        bool snapshot(std::int32_t pattern, std::int32_t segment)
        {
            // The last two arguments have to be supplied, but no test looks at the values.
            double a = 0.0, b = 0.0;
            // Starting from true means that a false seen afterwards was set by this call and is
            // not left over from an earlier snapshot in the same test.
            allSuitable = true;
            return mProcessor->getVisualStitchSnapshot(pattern, segment, list, suitable, allSuitable, a, b);
        }
        // Looks for the text anywhere inside a trace record, so a caller need not know what the
        // trace puts before or after it.
        bool traced(const std::string& text) const
        {
            for (const std::string& record : trace.records) {
                if (record.find(text) != std::string::npos)
                    return true;
            }
            return false;
        }
        // The list and the parameter are released before the base fixture tears down. From then on
        // the reference named list refers to a destroyed object, so nothing may use it after this
        // point.
        void TearDown() override
        {
            mList.reset();
            suitable = PARI::CParameterPtr();
            CProcessorTest::TearDown();
        }
        // A plain copy of one stitch. Copies let a test keep the stitches of one snapshot and
        // compare them with those of a later one, although both calls fill the same list.
        struct CStitch {
            std::int32_t x, y;
            bool skip, suitable, viewOnly;
            std::int32_t bx = 0, by = 0;
        };
        // The stitches of the segment of the pattern list, in order.
        std::vector<CStitch> stitchesOf(std::int32_t patternEntry)
        {
            std::vector<CStitch> out;
            SWCI::RcSewPatternStitchesPtr p;
            SWCI::CSewCombinationStitches::PatternIterator patterns;
            list.beginPatterns(patterns);
            // The argument is a position in the list, not a pattern index: after snapshot(2, -1)
            // pattern 2 is entry 0. Asking for an entry past the end gives an empty vector, which
            // is why callers check the size before indexing.
            for (std::int32_t i = 0; i <= patternEntry; ++i) {
                if (!list.nextPattern(patterns, p))
                    return out;
            }
            SWCI::RcSewSegmentStitchesPtr s;
            SWCI::CSewPatternStitches::SegmentIterator segments;
            p->beginSegments(segments);
            // Stitches of successive segments are joined into one sequence with nothing to mark
            // where a segment ends; a test that cares about segments walks them itself.
            while (p->nextSegment(segments, s)) {
                SWCI::CSewSegmentStitches::StitchIterator at;
                s->beginStitches(at);
                while (const auto* st = s->nextStitch(at))
                    out.push_back({ st->getXOffset(), st->getYOffset(), st->isSkip(), st->isSuitableCoordinate(),
                        st->isViewOnlyCoordinate(), st->getXBalanceOffset(), st->getYBalanceOffset() });
            }
            return out;
        }
        // Returns the patterns' own indexes in list order, which shows both which patterns a
        // snapshot contains and that none appears twice.
        std::vector<std::int32_t> patternIndexes()
        {
            std::vector<std::int32_t> out;
            SWCI::RcSewPatternStitchesPtr p;
            SWCI::CSewCombinationStitches::PatternIterator at;
            list.beginPatterns(at);
            while (list.nextPattern(at, p))
                out.push_back(p->getPatternIndex());
            return out;
        }

        std::unique_ptr<SWCI::CSewCombinationStitches> mList = std::make_unique<SWCI::CSewCombinationStitches>();
        // Has to be declared after mList: members are initialized in declaration order, and this
        // reference binds to the object mList already points to.
        SWCI::CSewCombinationStitches& list = *mList;
        // Gives the X intervals in which a stitch counts as suitable, as a flat list of lower and
        // upper ends in millimetres, such as { -5.0, 5.0 }. Left null it provides no interval at
        // all.
        PARI::CParameterPtr suitable;
        bool allSuitable = true;
    };

    using TActions = std::vector<std::array<double, 3>>;

    TEST_F(CSnapshotTest, APatternIndexShowsThatPatternAloneAndMinusOneTheWholeCombination)
    {
        const TActions actions { { 0.0, 0.0 }, { 0.5, 1.0 }, { 0.0, 1.0 } };
        build({ actions, actions, actions });
        ASSERT_TRUE(snapshot(2, -1));
        EXPECT_EQ(patternIndexes(), (std::vector<std::int32_t> { 2 }));
        EXPECT_FALSE(list.isCompleteSnapshot());
        // The list still holds pattern 2 from the call above. Getting 0, 1, 2 and not 2, 0, 1, 2
        // shows that a snapshot starts the list afresh.
        ASSERT_TRUE(snapshot(-1, -1));
        EXPECT_EQ(patternIndexes(), (std::vector<std::int32_t> { 0, 1, 2 }));
        EXPECT_TRUE(list.isCompleteSnapshot());
        EXPECT_EQ(list.getTitle(), "C");
        // The processor's own snapshot object takes the title but receives no patterns; the
        // stitches go to the list passed in.
        EXPECT_EQ(mProcessor->getStitchSnapshot().getTitle(), "C");
        EXPECT_EQ(mProcessor->getStitchSnapshot().getPatternCount(), 0);
        // The snapshot mode and the notifications are back as they were.
        EXPECT_FALSE(mProcessor->isSnapshotMode());
        EXPECT_TRUE(mProcessor->areNotificationsOn());
        EXPECT_TRUE(trace.assertions.empty());
    }

    TEST_F(CSnapshotTest, StitchesAreOffsetsInThousandthsAndStillStitchesAreLeftOut)
    {
        // Five actions give four stitches. The fourth action moves neither sideways nor forward
        // and is dropped, while the equally still first one stays because it is the start skip.
        // The 0.4 and 2.5 mm of the third action become 400 and 2500.
        build({ { { 0.0, 0.0 }, { 0.0, 1.0 }, { 0.4, 2.5 }, { 0.0, 0.0 }, { 0.0, 1.0 } } });
        ASSERT_TRUE(snapshot(-1, -1));
        const std::vector<CStitch> stitches = stitchesOf(0);
        ASSERT_EQ(stitches.size(), 4u);
        EXPECT_TRUE(stitches[0].skip);
        EXPECT_EQ(stitches[2].x, 400);
        EXPECT_EQ(stitches[2].y, 2500);
        // The stop skip brings the needle back to where the segment started.
        EXPECT_TRUE(stitches[3].skip);
        EXPECT_EQ(stitches[3].x, -400);
        // The offsets are relative, so their sum is the needle's final X: 0 + 0 + 400 - 400 = 0,
        // the place where it began.
        std::int32_t sum = 0;
        for (const CStitch& st : stitches)
            sum += st.x;
        EXPECT_EQ(sum, 0);
    }

    TEST_F(CSnapshotTest, ASegmentIndexShowsThatSegmentAloneInsideItsPatternsList)
    {
        // Three patterns of two segments each; the second segment of each
        // feeds 2.5 mm in its middle stitch so its stitches are told apart.
        // The third pattern shows only its sibling 1.
        setUpWith({ boolParameter(PARI::SEW_FINALIZE_PATTERN, false) });
        m_tree = RcTestElementPtr(new CTestElement(1, "C"));
        for (std::int32_t p = 0; p < 3; ++p) {
            CTestElement* pattern = m_tree->addPattern("P" + std::to_string(p));
            pattern->setProperty(boolParameter(PARI::SEW_FINALIZE_PATTERN, false));
            // The sibling index selects which segment the third pattern contributes, so only
            // segment 1 is requested from it below.
            if (p == 2)
                pattern->setLink(floatParameter(PARI::SEW_PATTERN_SIBLING_INDEX, 1.0F));
            for (std::int32_t s = 0; s < 2; ++s) {
                CTestElement* segment = pattern->addSegment("S" + std::to_string(s));
                segment->addAction(0.0, 0.0);
                // The feed is what identifies a segment in the result: segment 0 reads 0, 1000,
                // 1000 and segment 1 reads 0, 2500, 1000.
                segment->addAction(0.5, s == 0 ? 1.0 : 2.5);
                segment->addAction(0.0, 1.0);
            }
        }
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        // Pairs the requested segment with the index it should carry in the list. The two differ
        // for { 2, 1, 0 }: segment 1 of pattern 2 is requested, its title is still S1, but it is
        // listed as 0.
        struct CCase {
            std::int32_t pattern, segment, listedAs;
        };
        // A sibling is listed as segment 0 of its pattern.
        for (const CCase& c :
            { CCase { 0, 0, 0 }, CCase { 0, 1, 1 }, CCase { 1, 0, 0 }, CCase { 1, 1, 1 }, CCase { 2, 1, 0 } }) {
            const std::int32_t p = c.pattern, s = c.segment;
            SCOPED_TRACE(testing::Message() << "pattern " << p << ", segment " << s);
            ASSERT_TRUE(snapshot(p, s));
            EXPECT_EQ(patternIndexes(), (std::vector<std::int32_t> { p }));
            EXPECT_FALSE(list.isCompleteSnapshot());
            SWCI::RcSewPatternStitchesPtr pattern;
            SWCI::CSewCombinationStitches::PatternIterator patterns;
            list.beginPatterns(patterns);
            ASSERT_TRUE(list.nextPattern(patterns, pattern));
            EXPECT_EQ(pattern->getTitle(), "P" + std::to_string(p));
            // Index and title are compared together, as the index alone could not tell the sibling
            // S1 from an ordinary first segment. Comparing the whole vector also shows that no
            // other segment came along.
            std::vector<std::pair<std::int32_t, std::string>> segments;
            SWCI::RcSewSegmentStitchesPtr segment;
            SWCI::CSewPatternStitches::SegmentIterator at;
            pattern->beginSegments(at);
            while (pattern->nextSegment(at, segment))
                segments.emplace_back(segment->getSegmentIndex(), segment->getTitle());
            EXPECT_EQ(segments,
                (std::vector<std::pair<std::int32_t, std::string>> { { c.listedAs, "S" + std::to_string(s) } }));
            std::vector<std::int32_t> feeds;
            for (const CStitch& st : stitchesOf(0))
                feeds.push_back(st.y);
            EXPECT_EQ(feeds, (std::vector<std::int32_t> { 0, s == 0 ? 1000 : 2500, 1000 }));
        }
        EXPECT_TRUE(trace.assertions.empty());
    }

    TEST_F(CSnapshotTest, ARepeatedSegmentLaysItsStitchesDownOncePerRepeatWithOneSkipAtEachEnd)
    {
        build({ { { 0.0, 0.0 }, { 0.5, 1.0 }, { -0.5, 1.0 }, { 0.0, 1.0 } } });
        // Set after process() has run, so the repeat count is read when the snapshot is taken.
        m_tree->child(0)->child(0)->snapshotRepeats = 3;
        ASSERT_TRUE(snapshot(-1, -1));
        const std::vector<CStitch> stitches = stitchesOf(0);
        // Each pass gives the two stitches; a pass after the first opens with
        // the skip start merged into a stitch that carries the stop's feed.
        std::int32_t skips = 0, sews = 0, feed = 0;
        for (const CStitch& st : stitches) {
            (st.skip ? skips : sews) += 1;
            feed += st.y;
        }
        EXPECT_EQ(sews, 3 * 2 + 2);
        EXPECT_EQ(skips, 2);
        EXPECT_EQ(feed, 3 * 3000);
        ASSERT_FALSE(stitches.empty());
        EXPECT_TRUE(stitches.front().skip);
        EXPECT_TRUE(stitches.back().skip);
        SWCI::RcSewPatternStitchesPtr p;
        SWCI::CSewCombinationStitches::PatternIterator patterns;
        list.beginPatterns(patterns);
        ASSERT_TRUE(list.nextPattern(patterns, p));
        SWCI::RcSewSegmentStitchesPtr s;
        SWCI::CSewPatternStitches::SegmentIterator segments;
        p->beginSegments(segments);
        ASSERT_TRUE(p->nextSegment(segments, s));
        // The passes are already written out as stitches, so the listed segment counts as laid
        // down once; a reader that multiplied by 3 here would triple the length again.
        EXPECT_EQ(s->getSegmentRepeatCount(), 1);
    }

    TEST_F(CSnapshotTest, AFeedOutsideTheStepLimitsMarksInterpolatedStitches)
    {
        build({ { { 0.0, 0.0 }, { 0.5, 1.0 }, { 0.0, 1.0 } } });
        ASSERT_TRUE(snapshot(-1, -1));
        EXPECT_FALSE(list.hasInterpolatedStitches());
        // The new action joins the tree after processing and is picked up by the next snapshot
        // without another process(). The snapshot before it shows that the mark was not already
        // set.
        m_tree->child(0)->child(0)->add(new CTestElement(4, "action", 0.0, 1.0, 1.2));
        ASSERT_TRUE(snapshot(-1, -1));
        EXPECT_TRUE(list.hasInterpolatedStitches());
    }

    TEST_F(CSnapshotTest, SuitabilityFollowsTheIntervalsAndStopSkipsAreAlwaysSuitable)
    {
        build({ { { 0.0, 0.0 }, { 0.5, 1.0 }, { 0.5, 1.0 }, { 0.0, 1.0 } } });
        ASSERT_TRUE(snapshot(-1, -1));
        // No intervals have been given yet, so nothing except the stop skip can be suitable, and
        // one unsuitable stitch is enough to clear the overall flag.
        EXPECT_FALSE(allSuitable);
        std::vector<CStitch> stitches = stitchesOf(0);
        ASSERT_FALSE(stitches.empty());
        // Writing i + 1 < size() leaves out the last stitch, the stop skip, without subtracting
        // from an unsigned size.
        for (std::size_t i = 0; i + 1 < stitches.size(); ++i)
            EXPECT_FALSE(stitches[i].suitable) << i;
        EXPECT_TRUE(stitches.back().suitable);

        suitable = PARI::CParameterPtr(
            new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(std::vector<double> { -5.0, 5.0 })));
        ASSERT_TRUE(snapshot(-1, -1));
        EXPECT_TRUE(allSuitable);
        for (const CStitch& st : stitchesOf(0))
            EXPECT_TRUE(st.suitable);
        // A value that is no list of positions gives no intervals.
        PARI::CParameterPtr intervals = suitable;
        suitable = floatParameter(PARI::SEW_PATTERN_TYPE, 2.5F);
        ASSERT_TRUE(snapshot(-1, -1));
        EXPECT_FALSE(allSuitable);
        EXPECT_TRUE(trace.assertions.empty());
        suitable = intervals;
        // Outside every interval and further than 0.1 from its ends.
        suitable->setTempValue(new PARI::CVariant(std::vector<double> { 2.0, 3.0 }));
        ASSERT_TRUE(snapshot(-1, -1));
        EXPECT_FALSE(allSuitable);
    }

    TEST_F(CSnapshotTest, OnceAStitchOfASegmentIsUnsuitableTheSegmentsLaterStitchesAreToo)
    {
        // Out to X 3 and back to X 0, inside [-1, 1] again.
        build({ { { 0.0, 0.0 }, { 0.0, 1.0 }, { 3.0, 1.0 }, { -3.0, 1.0 }, { 0.0, 1.0 } } });
        suitable = PARI::CParameterPtr(
            new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(std::vector<double> { -1.0, 1.0 })));
        ASSERT_TRUE(snapshot(-1, -1));
        EXPECT_FALSE(allSuitable);
        const std::vector<CStitch> stitches = stitchesOf(0);
        // The needle stands at 0, 0, 3, 0 and 0 mm after the five stitches. Judged by position
        // alone the fourth would be inside [-1, 1]; it is unsuitable because the third was.
        std::vector<bool> flags;
        for (const CStitch& st : stitches)
            flags.push_back(st.suitable);
        ASSERT_EQ(stitches.size(), 5u);
        EXPECT_EQ(stitches[2].x, 3000);
        EXPECT_EQ(flags, (std::vector<bool> { true, true, false, false, true })) << "the stop skip stays suitable";
    }

    TEST_F(CSnapshotTest, AFirstStitchBeyondFourAndAHalfMillimetresMovesTheOrigin)
    {
        // The skip start's cross feed puts the first stitch at 5 mm; a pattern
        // with sideways motion keeps it there.
        build({ { { 4.5, 0.0, 0.5 }, { 0.0, 1.0, 0.0 }, { -4.5, 1.0, 0.0 } } });
        m_tree->child(0)->setProperty(boolParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, true));
        ASSERT_TRUE(snapshot(-1, -1));
        const std::vector<CStitch> stitches = stitchesOf(0);
        ASSERT_FALSE(stitches.empty());
        EXPECT_EQ(stitches.front().x, 5000);
        // The origin takes up what lies beyond 4.5 mm: 4500 - 5000 = -500. The stitch itself keeps
        // its full 5000, so whoever draws the list has to apply the origin separately.
        EXPECT_EQ(list.getXOriginPos(), -500);
        EXPECT_EQ(list.getYOriginPos(), 0);
        // A first stitch at 1 mm is under the limit. The same list is refilled, so the 0 also
        // shows that the earlier -500 does not linger.
        build({ { { 1.0, 0.0, 0.0 }, { 0.0, 1.0, 0.0 }, { -1.0, 1.0, 0.0 } } });
        ASSERT_TRUE(snapshot(-1, -1));
        EXPECT_EQ(list.getXOriginPos(), 0);
    }

    TEST_F(CSnapshotTest, ASnapshotFinalizesWithItsOwnStartSkipWhateverAnEarlierOneSaw)
    {
        // The first pattern's start skip is 1.8 mm, the second's 1.5 mm;
        // the second pattern is finalized with its own.
        setUpWith({ boolParameter(PARI::SEW_FINALIZE_PATTERN, false) });
        m_tree = RcTestElementPtr(new CTestElement(1, "C"));
        const std::vector<TActions> patterns[] = { { { { 1.0, 0.0, 0.8 }, { 0.0, 1.0, 0.0 }, { -1.0, 1.0, 0.0 } } },
            { { { 1.0, 0.0, 0.5 }, { 0.0, 1.0, 0.0 }, { -1.0, 1.0, 0.0 } },
                { { 0.0, 0.0, 0.0 }, { 0.5, 1.0, 0.0 }, { -0.5, 1.0, 0.0 } } } };
        for (const std::vector<TActions>& segments : patterns) {
            CTestElement* pattern = m_tree->addPattern("P" + std::to_string(m_tree->getChildCount()));
            // The count is taken after the pattern was added, so it is 2 for the second pattern
            // and finalizing is switched on for that one alone.
            pattern->setProperty(boolParameter(PARI::SEW_FINALIZE_PATTERN, m_tree->getChildCount() == 2));
            for (const TActions& actions : segments) {
                CTestElement* segment = pattern->addSegment("S");
                for (const auto& a : actions)
                    segment->addAction(a[0], a[1], a[2]);
            }
        }
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        auto secondPattern = [this] {
            std::vector<std::array<std::int32_t, 4>> out;
            // A fatal ASSERT can only be used in a function returning void, and this lambda
            // returns a vector, so a failure is recorded here and the size check at the caller
            // stops the test.
            EXPECT_TRUE(snapshot(1, -1));
            for (const CStitch& st : stitchesOf(0))
                out.push_back({ st.x, st.y, st.skip, st.viewOnly });
            return out;
        };
        // The reference result, taken before any other snapshot. Its last segment steps back by
        // -500, and adding the 1500 of the start skip gives the closing 1000; the final skip then
        // undoes the 1500. If the first pattern's 1.8 mm were used, these would be 1300 and -1800.
        const auto alone = secondPattern();
        ASSERT_GE(alone.size(), 2u);
        // Back to the start: the stop skip with the start skip, then the
        // start skip undone.
        EXPECT_EQ(alone[alone.size() - 2], (std::array<std::int32_t, 4> { 1000, 1000, false, true }));
        EXPECT_EQ(alone.back(), (std::array<std::int32_t, 4> { -1500, 0, true, false }));
        // The second pattern is taken again after a snapshot of the first one and after one of the
        // whole combination. Either passes the 1.8 mm start skip, and neither may change the
        // result.
        ASSERT_TRUE(snapshot(0, -1));
        EXPECT_EQ(secondPattern(), alone);
        ASSERT_TRUE(snapshot(-1, -1));
        EXPECT_EQ(secondPattern(), alone);
        // The pattern's last segment alone never passes its first one: it
        // finalizes with no start skip, not with the 1.5 mm seen just before.
        ASSERT_TRUE(snapshot(1, 1));
        const std::vector<CStitch> last = stitchesOf(0);
        ASSERT_GE(last.size(), 2u);
        EXPECT_TRUE(last[last.size() - 2].viewOnly);
        EXPECT_EQ(last.back().x, 0);
        EXPECT_EQ(last.back().y, 0);
        EXPECT_TRUE(last.back().skip);
    }

    TEST_F(CSnapshotTest, TheCrossFeedStopsAtTheMachinesXRangeAndAMoveIsASkip)
    {
        // The range parameter is built from its value, its minimum and its maximum, which lets X
        // move between -2 and 2 mm.
        setUpWith({ boolParameter(PARI::SEW_FINALIZE_PATTERN, false),
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MACHINE_RANGE_X, new PARI::CVariant(0.0F),
                new PARI::CVariant(-2.0F), new PARI::CVariant(2.0F))) });
        m_tree = RcTestElementPtr(new CTestElement(1, "C"));
        CTestElement* pattern = m_tree->addPattern("P");
        pattern->setProperty(boolParameter(PARI::SEW_FINALIZE_PATTERN, false));
        CTestElement* segment = pattern->addSegment("S");
        segment->addAction(0.0, 0.0);
        for (int i = 0; i < 3; ++i)
            segment->addAction(0.0, 1.0, 1.0);
        segment->addAction(0.0, 1.0);
        // Child 2 is the second of the three crosswise feeds, counted with the start skip as child
        // 0, so the third stitch is the one expected as a skip.
        segment->child(2)->setProperty(boolParameter(PARI::SEW_ACTION_SKIP, true));
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        ASSERT_TRUE(snapshot(-1, -1));
        std::vector<std::pair<std::int32_t, bool>> stitches;
        for (const CStitch& st : stitchesOf(0))
            stitches.emplace_back(st.x, st.skip);
        // Three feeds of 1 mm across reach 2 mm and stop there; the stop skip
        // brings the needle back.
        EXPECT_EQ(stitches,
            (std::vector<std::pair<std::int32_t, bool>> {
                { 0, true }, { 1000, false }, { 1000, true }, { 0, false }, { -2000, true } }));
    }

    TEST_F(CSnapshotTest, ATaperedStopThatDoesNotComeBackKeepsTheNeedleSumForTheNextPass)
    {
        // Turned by -30 degrees the pattern is rotated without freeing X, so
        // X stays within the machine's -2 .. 2 mm; the stop skip's cross
        // feed leaves the needle 1.606 mm out, and the next pass goes on
        // from there.
        setUpWith({ boolParameter(PARI::SEW_FINALIZE_PATTERN, false),
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MACHINE_RANGE_X, new PARI::CVariant(0.0F),
                new PARI::CVariant(-2.0F), new PARI::CVariant(2.0F))),
            floatParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, -30.0F) });
        m_tree = RcTestElementPtr(new CTestElement(1, "C"));
        m_tree->setLink(floatParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, -30.0F));
        CTestElement* pattern = m_tree->addPattern("P");
        pattern->setProperty(boolParameter(PARI::SEW_FINALIZE_PATTERN, false));
        pattern->setProperty(boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true));
        CTestElement* segment = pattern->addSegment("S");
        segment->addAction(0.0, 0.0);
        segment->addAction(1.0, 1.0, 0.3);
        segment->addAction(0.0, 1.0, 0.4);
        // A stop skip that moves is laid down on every pass.
        segment->child(2)->setProperty(boolParameter(PARI::SEW_ACTION_SKIP, true));
        segment->snapshotRepeats = 3;
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        ASSERT_TRUE(snapshot(-1, -1));
        // The first step is 1.3 mm across and 1 mm forward turned by -30 degrees: 1.3 x 0.866 + 1
        // x 0.5 = 1.626. The needle then stands at 1606, so the next pass has room for 394 before
        // reaching 2000. After that the sum runs 2000, 1980, 2000, 2000, 1980. A pass that counted
        // from 0 again would add another 1626 and leave the range.
        std::vector<std::int32_t> x;
        for (const CStitch& st : stitchesOf(0))
            x.push_back(st.x);
        EXPECT_EQ(x, (std::vector<std::int32_t> { 0, 1626, -20, 394, 0, -20, 20, 0, -20 }));
        // Adds up the relative steps again to check the position itself: it may touch the 2000
        // limit but not pass it.
        std::int32_t needle = 0;
        for (std::int32_t step : x) {
            needle += step;
            EXPECT_LE(needle, 2000);
        }
    }

    TEST_F(CSnapshotTest, WithoutACombinationOrBeforeProcessingTheListStaysAsItWas)
    {
        setUpWith({});
        EXPECT_FALSE(snapshot(-1, -1));
        EXPECT_TRUE(traced("USP::CProcessor::getVisualStitchSnapshot()   myCombination.isNull()"));
        build({ { { 0.0, 0.0 }, { 0.5, 1.0 }, { 0.0, 1.0 } } });
        ASSERT_TRUE(snapshot(-1, -1));
        const std::int32_t patterns = list.getPatternCount();
        // Undoes the processing after a good snapshot, so the list has contents that the failing
        // call could have cleared. The pattern count has to survive, and the failure is reported
        // as an error with the name of the method, not just as a false result.
        mProcessor->reset(0);
        EXPECT_FALSE(snapshot(-1, -1));
        EXPECT_EQ(list.getPatternCount(), patterns);
        bool reported = false;
        for (const auto& r : mErrors.reports)
            reported = reported
                || (r.first == USPI::eErrorCombinationNotProcessed
                    && r.second == "CProcessor::getVisualStitchSnapshot()");
        EXPECT_TRUE(reported);
    }

    TEST_F(CSnapshotTest, SettingProcessingAndTheSnapshotAreTimedScopesAtInfo)
    {
        // The level is raised before build(), since setCombination() and process() run inside it
        // and their lines would otherwise be missed. It is put back straight after the snapshot.
        getTraceArea().setLevel(TCSI::eTraceInfo);
        build({ { { 0.0, 0.0 }, { 0.5, 1.0 }, { 0.0, 1.0 } } });
        EXPECT_TRUE(snapshot(-1, -1));
        getTraceArea().resetLevel();
        // The entry line ends in "...", the exit line gives the time taken.
        const auto line = [this](const std::string& scope, const std::string& tail) {
            return std::any_of(trace.records.begin(), trace.records.end(), [&](const std::string& record) {
                const std::size_t at = record.find("Time: ");
                return at != std::string::npos && record.find(scope, at) != std::string::npos
                    && record.find(tail, record.find(scope, at)) != std::string::npos;
            });
        };
        for (const char* scope : { "USP::CProcessor::setCombination()", "USP::CProcessor::process",
                 "USP::CProcessor::getVisualStitchSnapshot()" }) {
            EXPECT_TRUE(line(scope, "...")) << scope;
            EXPECT_TRUE(line(scope, " delayed ")) << scope;
        }
    }

    TEST_F(CSnapshotTest, TheCombinationsOrientationOrDistortionFreesX)
    {
        build({ { { 0.0, 0.0 }, { 0.5, 1.0 }, { 0.0, 1.0 } } });
        EXPECT_FALSE(mProcessor->hasOrientationOrDistortionX());
        EXPECT_FALSE(mProcessor->hasOrientationOrDistortionY());
        // The angle is linked to the pattern after processing, and the query follows it at once.
        // An angle affects both axes, so both answers change.
        m_tree->child(0)->setLink(floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 30.0F));
        EXPECT_TRUE(mProcessor->hasOrientationOrDistortionX());
        EXPECT_TRUE(mProcessor->hasOrientationOrDistortionY());
        // Builds a new tree so that the pattern's angle from above no longer counts.
        build({ { { 0.0, 0.0 }, { 0.5, 1.0 }, { 0.0, 1.0 } } });
        // A distortion this small is treated as none. The sideways motion set next affects X
        // without any angle or distortion.
        m_tree->setLink(floatParameter(PARI::SEW_COMBINATION_DISTORTION_Y, 0.00005F));
        EXPECT_FALSE(mProcessor->hasOrientationOrDistortionY());
        m_tree->child(0)->setProperty(boolParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, true));
        EXPECT_TRUE(mProcessor->hasOrientationOrDistortionX());
        // The combination's own answer counts for Y without any link.
        m_tree->reportsDistortionY = true;
        EXPECT_TRUE(mProcessor->hasOrientationOrDistortionY());
    }

    TEST_F(CSnapshotTest, TheCurrentElementsValueAndExtentComeFromTheCreatorsElementAndItsSegment)
    {
        build({ { { 0.0, 0.0, 0.0 }, { 0.5, 1.0, 0.0 }, { 0.0, 1.0, 0.0 } } });
        double value = 0.0;
        // Before rewind() has placed the processor on an element there is no current one, so the
        // query returns false.
        EXPECT_FALSE(mProcessor->queryCurrentElementValue(value));
        CTestElement* segment = m_tree->child(0)->child(0);
        segment->extentY = 3.456;
        segment->child(1)->valueOperand = RcOperandPtr(new CConstantOperation(2.5));
        // Moves to action 1 of segment 0 in pattern 0, the element that was given the constant
        // 2.5. The extent read afterwards is that of the segment around it.
        ASSERT_TRUE(mProcessor->rewind(0, 0, 1, 0));
        ASSERT_TRUE(mProcessor->queryCurrentElementValue(value));
        EXPECT_DOUBLE_EQ(value, 2.5);
        double extent = 0.0;
        ASSERT_TRUE(mProcessor->getCurrentElementExtent(extent));
        // 3.456 comes back rounded to two decimals. The narrow tolerance matters, as a looser one
        // would accept the unrounded value too.
        EXPECT_NEAR(extent, 3.46, 1e-12);
        EXPECT_TRUE(trace.assertions.empty());
    }

    TEST_F(CSnapshotTest, AKind44PatternShowsTheOffsetsAndBalancesOfTheNextPatternThatIsNoGroupMember)
    {
        // Pattern 0 is of kind 44; pattern 1, a group member, is passed over;
        // pattern 2 holds the change offsets. Turned by the combination's
        // angle, each stitch after the start skip steps by the offset and
        // carries the balance as it stands; the segment is laid down once.
        struct CCase {
            float angle;
            std::int32_t x, y, bx, by;
        };
        // The second case is the first turned by 90 degrees, which maps (x, y) to (-y, x): the
        // offset (1500, 2000) becomes (-2000, 1500) and the balance (100, -50) becomes (50, 100).
        for (const CCase& c : { CCase { 0.0F, 1500, 2000, 100, -50 }, CCase { 90.0F, -2000, 1500, 50, 100 } }) {
            SCOPED_TRACE(c.angle);
            setUpWith({ boolParameter(PARI::SEW_FINALIZE_PATTERN, false),
                floatParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, c.angle) });
            m_tree = RcTestElementPtr(new CTestElement(1, "C"));
            m_tree->setLink(floatParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, c.angle));
            // A kind of -1 means that no type is set on the pattern.
            const std::int32_t kinds[] = { 44, 31, -1 };
            for (std::int32_t kind : kinds) {
                CTestElement* pattern = m_tree->addPattern("P" + std::to_string(m_tree->getChildCount()));
                pattern->setProperty(boolParameter(PARI::SEW_FINALIZE_PATTERN, false));
                if (kind >= 0)
                    pattern->setProperty(intParameter(PARI::SEW_PATTERN_TYPE, kind));
                // The pattern to be passed over gets values 7777 times larger, so taking the
                // offsets from it by mistake could not go unnoticed.
                const std::int32_t value = kind == 31 ? 7777 : 1;
                pattern->setLink(intParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, value * 1500));
                pattern->setLink(intParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, value * 2000));
                pattern->setLink(intParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, value * 100));
                pattern->setLink(intParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y, value * -50));
                CTestElement* segment = pattern->addSegment("S");
                segment->addAction(0.0, 0.0);
                segment->addAction(0.0, 1.0);
                segment->addAction(0.0, 1.0);
                // Three repeats are requested, yet the expected list holds one pass of three
                // stitches: for this kind the repeat count has no effect.
                segment->snapshotRepeats = 3;
            }
            ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
            ASSERT_TRUE(mProcessor->process(0));
            ASSERT_TRUE(snapshot(0, -1));
            std::vector<std::array<std::int32_t, 5>> stitches;
            for (const CStitch& st : stitchesOf(0))
                stitches.push_back({ st.x, st.y, st.bx, st.by, st.skip });
            // Unturned, the stop skip brings the needle back; turned, the
            // pattern counts as rotated and the stop skip keeps its step.
            const std::int32_t back = c.angle == 0.0F ? -c.x : c.x;
            EXPECT_EQ(stitches,
                (std::vector<std::array<std::int32_t, 5>> {
                    { 0, 0, 0, 0, true }, { c.x, c.y, c.bx, c.by, false }, { back, c.y, c.bx, c.by, true } }));
        }
    }

    TEST_F(CSnapshotTest, TheFinalStopSkipCarriesItsBalanceWithTheStartSkipsAndTheStepBackNone)
    {
        // The machine does not finalize (no concatenation stitch); the
        // pattern does.
        const auto range = [](PARI::PARAM_ID id, float limit) {
            return PARI::CParameterPtr(new PARI::CParameter(
                id, new PARI::CVariant(0.0F), new PARI::CVariant(-limit), new PARI::CVariant(limit)));
        };
        // The balances are fractions of these limits: 0.5 of the 1 mm range gives 500 and 0.25 of
        // the 4 mm range gives 1000.
        setUpWith({ boolParameter(PARI::SEW_FINALIZE_PATTERN, false), range(PARI::SEW_MACHINE_RANGE_FFX, 1.0F),
            range(PARI::SEW_MACHINE_RANGE_Y, 4.0F) });
        m_tree = RcTestElementPtr(new CTestElement(1, "C"));
        CTestElement* pattern = m_tree->addPattern("P");
        pattern->setProperty(boolParameter(PARI::SEW_FINALIZE_PATTERN, true));
        CTestElement* segment = pattern->addSegment("S");
        segment->setLink(floatParameter(PARI::SEW_BALANCE_X, 0.5F));
        segment->setLink(floatParameter(PARI::SEW_BALANCE_Y, 0.25F));
        segment->addAction(1.0, 0.0, 0.5);
        segment->addAction(0.0, 1.0);
        segment->addAction(-1.0, 1.0);
        // This action is balanced in X only.
        segment->child(1)->setProperty(boolParameter(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X, true));
        segment->child(1)->setProperty(boolParameter(PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED, false));
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        ASSERT_TRUE(snapshot(-1, -1));
        // In the closing stitch the return from 1.5 mm and the repeated start skip cancel out
        // (-1500 + 1500 = 0), so its X is 0 while it still feeds 1000. The last step takes the
        // needle back by the same 1500 and is a skip with no balance.
        std::vector<std::array<std::int32_t, 6>> stitches;
        for (const CStitch& st : stitchesOf(0))
            stitches.push_back({ st.x, st.y, st.bx, st.by, st.skip, st.viewOnly });
        // The start skip's 1.5 mm, the stitch balanced in Y only (1/4 of the
        // 4 mm range), the closing view-only stitch with its own balance
        // (1/2 of the 1 mm feed range) and the step back without one.
        EXPECT_EQ(stitches,
            (std::vector<std::array<std::int32_t, 6>> { { 1500, 0, 0, 0, true, false },
                { 0, 1000, 0, 1000, false, false }, { 0, 1000, 500, 1000, false, true },
                { -1500, 0, 0, 0, true, false } }));
    }

} // namespace
} // namespace USP::test
