/*
 * Checks the update and history calls of the processor against small patterns of four points. The
 * fixture builds, processes and rewinds a combination; the tests then fetch, fit commands or save
 * the iterator to bring the processor into a given state, call the method and look at the
 * commands, the main iterator and its creator. Order matters: the look-ahead copies come from
 * earlier fetches, and the fitter replaces their commands only while it holds steps. Where a call
 * is refused, the recorded traces are checked as well as the result.
 */
#include "usp/testing/cprocessortest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace USP::test {

namespace {

    class CProcessorUpdateTest : public CProcessorTest {
    protected:
        // Leaves the processor ready for fetching: a combination set, processed and rewound, in
        // that order, with the finalize flag false. ASSERT_TRUE needs a void function and on
        // failure ends this helper alone, not the calling test.
        void processPattern()
        {
            setUpWith({ boolParameter(PARI::SEW_FINALIZE_PATTERN, false) },
                { boolParameter(PARI::SEW_FINALIZE_PATTERN, false) });
            makeTree({ { 0.0, 0.0 }, { 0.5, 1.0 }, { -0.5, 1.0 }, { 0.25, 2.0 } });
            ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
            ASSERT_TRUE(mProcessor->process(0));
            ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        }
        bool traced(const std::string& text) const
        {
            return std::any_of(trace.records.begin(), trace.records.end(),
                [&](const std::string& record) { return record.find(text) != std::string::npos; });
        }
        // Copies the pointers only, so the tests can index the pair and still compare object
        // identity.
        static std::vector<RcCommandPtr> toVector(const RcCommandList& list)
        {
            return std::vector<RcCommandPtr>(list.begin(), list.end());
        }
    };

    TEST_F(CProcessorUpdateTest, AnUpdateWithoutLookAheadGivesTwoEqualCommandsWithYZero)
    {
        setUpWith({});
        RcCommandList list;
        // One entry of another type: it must survive the refused update and be gone after the
        // successful one, where the size is exactly two.
        list.push_back(CCommand::create(eSew, 1.0, 0.0, 0.0, -5, 5, 0.0));
        CProcessor::CFetchFlags flags;
        EXPECT_FALSE(mProcessor->getDualLayeredCommandUpdate(list, RcCommandPtr(), flags));
        EXPECT_EQ(list.size(), 1u); // untouched without a combination
        EXPECT_TRUE(traced("USP::CProcessor::getDualLayeredCommandUpdate()  myCombination.isNull()"));

        processPattern();
        std::int32_t p = 0, s = 0, a = 0;
        mProcessor->getIterator().getPosition(p, s, a);
        ASSERT_TRUE(mProcessor->getDualLayeredCommandUpdate(list, RcCommandPtr(), flags));
        const std::vector<RcCommandPtr> pair = toVector(list);
        ASSERT_EQ(pair.size(), 2u);
        // With no mLookAheadB the first command is a clone of the second, so equal values must
        // still sit in two objects.
        EXPECT_NE(pair[0].get(), pair[1].get());
        for (const RcCommandPtr& c : pair) {
            EXPECT_EQ(c->getType(), eSewDualLayered);
            EXPECT_DOUBLE_EQ(c->getMyY(), 0.0);
            EXPECT_DOUBLE_EQ(c->getMyX(), 0.0);
        }
        // The update works on iterator copies, so the main position read before it must still be
        // the same.
        std::int32_t p2 = 0, s2 = 0, a2 = 0;
        mProcessor->getIterator().getPosition(p2, s2, a2);
        EXPECT_EQ(std::make_tuple(p, s, a), std::make_tuple(p2, s2, a2));
    }

    TEST_F(CProcessorUpdateTest, ThePairFollowsTheLookAheadAndAPendingSplitWins)
    {
        processPattern();
        // Two fetches set up the look-ahead copies the update reads.
        ASSERT_TRUE(mProcessor->getNextCommand(false));
        ASSERT_TRUE(mProcessor->getNextCommand(false));
        RcCommandList list;
        CProcessor::CFetchFlags flags;
        ASSERT_TRUE(mProcessor->getDualLayeredCommandUpdate(list, RcCommandPtr(), flags));
        std::vector<RcCommandPtr> pair = toVector(list);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_DOUBLE_EQ(pair[0]->getMyY(), pair[1]->getMyX() - pair[0]->getMyX());
        EXPECT_DOUBLE_EQ(pair[1]->getMyY(), pair[0]->getMyY());
        // The last X is handed over as a float, so both sides are narrowed before comparing; the
        // double X need not match exactly.
        EXPECT_FLOAT_EQ(
            static_cast<float>(mProcessor->getIterator().getLastX()), static_cast<float>(pair[1]->getMyX()));

        // A feed of 2.5 split in three: the fitter holds the first two steps.
        mProcessor->configureRangeFitter(-4.5, 4.5, -1.08, 1.08, -6.0, 6.0);
        // 2.5 over a limit of 1.08 is about 2.3, so three steps of about 0.833 are needed.
        RcCommandPtr source = CCommand::create(eSewDualLayered, 0.75, 0.0, 0.0, -4.5, 4.5, 2.5);
        RcCommandPtr output;
        // Each call takes one step from the same source; stopping after two leaves the third
        // pending, so the split is still open during the update.
        mProcessor->fitCommandInRanges(source, output);
        mProcessor->fitCommandInRanges(source, output);
        ASSERT_TRUE(mProcessor->getDualLayeredCommandUpdate(list, RcCommandPtr(), flags));
        pair = toVector(list);
        ASSERT_EQ(pair.size(), 2u);
        // The move type and the feed of a third come from the fitter's steps, so both sides of the
        // look-ahead pair were replaced. Both steps keep X 0.75, which makes the recomputed offset
        // 0.75 - 0.75 = 0.
        for (const RcCommandPtr& c : pair) {
            EXPECT_EQ(c->getType(), eMoveDualLayered);
            EXPECT_NEAR(c->getMyFFX(), 2.5 / 3, 0.001);
            EXPECT_DOUBLE_EQ(c->getMyX(), 0.75);
            EXPECT_DOUBLE_EQ(c->getMyY(), 0.0);
        }
        EXPECT_NE(pair[1].get(), output.get()); // copies, not the fitter's own
    }

    TEST_F(CProcessorUpdateTest, AZeroStitchOnOneSideIsTakenByBothAndOnBothIsCleared)
    {
        processPattern();
        mProcessor->configureRangeFitter(-4.5, 4.5, -1.08, 1.08, -6.0, 6.0);
        const bool cases[][2] = { { true, false }, { false, true }, { true, true } };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c[0]) + std::to_string(c[1]));
            RcCommandPtr output;
            // Each flag gets its own source and a single fit, so two fits fill both history slots
            // anew and the previous case no longer counts. A feed of 5.0 is above 1.08, so each
            // source is split.
            for (const bool zero : c) {
                RcCommandPtr source = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, -4.5, 4.5, 5.0);
                source->setZeroStitch(zero);
                mProcessor->fitCommandInRanges(source, output);
            }
            RcCommandList list;
            CProcessor::CFetchFlags flags;
            ASSERT_TRUE(mProcessor->getDualLayeredCommandUpdate(list, RcCommandPtr(), flags));
            // {true, false} and {false, true} expect true on both sides; {true, true} expects
            // false, since a shared zero stitch is cleared.
            const bool expected = c[0] != c[1];
            EXPECT_EQ(list.front()->isZeroStitch(), expected);
            EXPECT_EQ(list.back()->isZeroStitch(), expected);
        }
    }

    TEST_F(CProcessorUpdateTest, AHistoryBeyondThePatternWrapsBackwardsWithinIt)
    {
        processPattern();
        RcCommandList list;
        // With 3 steps and action 0 the indices run 0, 2, 1, 0, 2, 1 and so on, so 12 entries make
        // four rounds.
        ASSERT_TRUE(mProcessor->getHistoryCommandRange(list, 12, 0, 0, 0));
        const std::vector<RcCommandPtr> steps = toVector(list);
        ASSERT_EQ(steps.size(), 12u);
        std::size_t period = 1;
        // Pointers are compared, not values: the repeats are the same objects, so the first
        // recurrence gives the ring's length.
        while (period < steps.size() && steps[period].get() != steps[0].get())
            ++period;
        ASSERT_EQ(period, 3u);
        for (std::size_t i = period; i < steps.size(); ++i)
            EXPECT_EQ(steps[i].get(), steps[i - period].get()) << i;
        // Starting one step later gives the same ring one place on.
        RcCommandList later;
        // From action 1 the indices are 1, 0, so the last entry matches steps[0]. Values are
        // compared because each call fits its own commands.
        ASSERT_TRUE(mProcessor->getHistoryCommandRange(later, 2, 0, 0, 1));
        ASSERT_EQ(later.size(), 2u);
        EXPECT_DOUBLE_EQ(later.back()->getMyX(), steps[0]->getMyX());
        EXPECT_EQ(later.back()->getType(), steps[0]->getType());

        // A missing pattern or an unprocessed combination gives nothing, and true.
        RcCommandList none;
        EXPECT_TRUE(mProcessor->getHistoryCommandRange(none, 3, 5, 0, 0));
        mProcessor->reset(0);
        EXPECT_TRUE(mProcessor->getHistoryCommandRange(none, 3, 0, 0, 0));
        EXPECT_TRUE(none.empty());
    }

    TEST_F(CProcessorUpdateTest, TheUnfittedHistoryStartsThePatternOverAtItsEnd)
    {
        processPattern();
        RcCommandList once;
        ASSERT_TRUE(mProcessor->getDualLayeredHistoryCommandList(once, 1, 0, -1, -1));
        RcCommandList list;
        // 20 entries over a period of 3 are six full rounds and two more, so the restart is
        // crossed six times.
        ASSERT_TRUE(mProcessor->getDualLayeredHistoryCommandList(list, 20, 0, -1, -1));
        const std::vector<RcCommandPtr> commands = toVector(list);
        ASSERT_EQ(commands.size(), 20u);
        std::size_t period = 1;
        // Each round is fetched anew, so a return to the start is recognised by X, Y and type, not
        // by pointer.
        while (period < commands.size()
            && !(commands[period]->getMyX() == once.front()->getMyX()
                && commands[period]->getMyY() == once.front()->getMyY()
                && commands[period]->getType() == once.front()->getType()))
            ++period;
        ASSERT_EQ(period, 3u); // the start skip joins the first action
        for (std::size_t i = period; i < commands.size(); ++i) {
            EXPECT_EQ(commands[i]->getType(), commands[i - period]->getType()) << i;
            EXPECT_DOUBLE_EQ(commands[i]->getMyX(), commands[i - period]->getMyX()) << i;
            EXPECT_DOUBLE_EQ(commands[i]->getMyY(), commands[i - period]->getMyY()) << i;
        }
    }

    TEST_F(CProcessorUpdateTest, ASavedIteratorHandsItsNextCommandOnUnlessThePatternIsFinalized)
    {
        processPattern();
        CCommandCreator& creator = mProcessor->getIterator().getCreator();
        // Far from every X of the pattern: untouched unless a continuation
        // is handed on.
        constexpr double kUntouched = 9.0;
        RcCommandList list;
        CProcessor::CFetchFlags flags;
        creator.setPatternStartX(kUntouched);
        ASSERT_TRUE(mProcessor->getDualLayeredCommandUpdate(list, RcCommandPtr(), flags));
        EXPECT_DOUBLE_EQ(creator.getPatternStartX(), kUntouched) << "no saved iterator";

        ASSERT_TRUE(mProcessor->getNextCommand(false));
        mProcessor->saveIterator();
        std::int32_t p = 0, s = 0, a = 0;
        mProcessor->getIterator().getPosition(p, s, a);
        double handedOn = kUntouched;
        for (int update = 0; update < 2; ++update) {
            // The marker is set again each round, so the second update has to hand on the
            // continuation itself.
            creator.setPatternStartX(kUntouched);
            ASSERT_TRUE(mProcessor->getDualLayeredCommandUpdate(list, RcCommandPtr(), flags));
            const double x = creator.getPatternStartX();
            EXPECT_NE(x, kUntouched) << update;
            // A copy of the saved iterator fetches: the same command each time.
            if (update == 1) {
                EXPECT_DOUBLE_EQ(x, handedOn);
            }
            handedOn = x;
        }
        std::int32_t p2 = 0, s2 = 0, a2 = 0;
        mProcessor->getIterator().getPosition(p2, s2, a2);
        EXPECT_EQ(std::make_tuple(p, s, a), std::make_tuple(p2, s2, a2));

        const PARI::CParameterPtr finalize = mProcessor->getStateOutputParameter(PARI::SEW_FINALIZE_PATTERN);
        ASSERT_TRUE(finalize);
        // The saved iterator is still there; only the flag now stops the handover.
        finalize->setTempBool(true);
        creator.setPatternStartX(kUntouched);
        ASSERT_TRUE(mProcessor->getDualLayeredCommandUpdate(list, RcCommandPtr(), flags));
        EXPECT_DOUBLE_EQ(creator.getPatternStartX(), kUntouched) << "the pattern is finalized";
    }

    // The saved iterator was taken as the securing run started; its copy goes
    // on in that run, so an update without any change keeps the start X.
    TEST_F(CProcessorUpdateTest, AnUpdateDuringASecuringRunKeepsThePatternStartX)
    {
        setUpWith({ boolParameter(PARI::SEW_FINALIZE_PATTERN, false),
                      boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true) },
            { boolParameter(PARI::SEW_FINALIZE_PATTERN, false) });
        makeTree({ { 1.0, 0.0 }, { 1.5, 1.0 }, { 2.0, 1.0 }, { 1.25, 2.0 } });
        ASSERT_TRUE(mProcessor->setCombination(RcElementPtr(m_tree.get())));
        ASSERT_TRUE(mProcessor->process(0));
        ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        CCommandCreator& creator = mProcessor->getIterator().getCreator();
        for (int stitch = 0; stitch < 3; ++stitch) {
            SCOPED_TRACE(stitch);
            ASSERT_TRUE(mProcessor->getNextCommand(false));
            // The run must still be going on, or the unchanged start X would say nothing about
            // securing.
            ASSERT_TRUE(creator.isSecuringActive());
            const double startX = creator.getPatternStartX();
            RcCommandList list;
            CProcessor::CFetchFlags flags;
            ASSERT_TRUE(mProcessor->getDualLayeredCommandUpdate(list, RcCommandPtr(), flags));
            EXPECT_DOUBLE_EQ(creator.getPatternStartX(), startX);
        }
    }

    // A refusal shows in three places: the return value, a trace record and an assertion raised
    // under the source's tag. No combination is needed for it.
    TEST_F(CProcessorUpdateTest, TheOldSewUpdateIsRefusedLoudly)
    {
        setUpWith({});
        EXPECT_FALSE(mProcessor->getSewCommandUpdate());
        EXPECT_TRUE(traced("CProcessor::getSewCommandUpdate() not supported anymore!!!"));
        EXPECT_TRUE(assertedFrom("cprocessorupdate"));
    }

} // namespace

} // namespace USP::test
