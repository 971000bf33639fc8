#include "usp/usp/cswccommandsupplier.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "usp/testing/cprocessortest.h"
#include "usp/usp/cswccoorddistributorcb.h"
#include "usp/usp/usptrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace USP::test {
namespace {

    // A processor that is always ready and numbers its stitches: stitch n
    // has X 0.1 n and the feed (0.5 n, n).
    class CNumberingProcessor : public CProcessor {
    public:
        using CProcessor::CProcessor;
        bool isProcessed() const override { return true; }
        RcCommandPtr getNextCommand(bool fresh) override
        {
            if (ended)
                return {};
            ++count;
            freshRequests += fresh ? 1 : 0;
            return CCommand::create(eSewDualLayered, 0.1 * count, 0.0, 1.0 * count, -100.0, 100.0, 0.5 * count);
        }
        std::int32_t count = 0;
        std::int32_t freshRequests = 0;
        // Past the pattern's end: no command.
        bool ended = false;
    };

    // The owner: records the published back-stepping modes and the
    // notifications.
    class CRecordingOwner : public CSwcCoordDistributorCB {
    public:
        std::int32_t askUserCallbackFirst() override { return record("end"); }
        std::int32_t askUserCallbackSecond() override { return record("back-stepping started"); }
        std::int32_t askUserCallbackThird() override { return record("regular sewing started"); }
        std::int32_t passPairToUserCallback(PARI::PARAM_ID id, bool value) override
        {
            return record("request " + std::to_string(id) + " " + (value ? "true" : "false"));
        }
        void notifyUserParameter(PARI::CParameterPtr parameter) override
        {
            if (parameter && parameter->getId() == PARI::SEW_BACK_STEPPING_MODE)
                record("mode " + std::to_string(parameter->getValue(PARI::LAYER_TEMP, true)->getInt()));
        }
        std::vector<std::string> take()
        {
            std::vector<std::string> out;
            out.swap(events);
            return out;
        }
        std::vector<std::string> events;

    private:
        std::int32_t record(const std::string& event)
        {
            events.push_back(event);
            return 0;
        }
    };

    class CommandSupplierStrategies : public CProcessorTest {
    protected:
        void SetUp() override
        {
            CProcessorTest::SetUp();
            mNumbering = std::make_unique<CNumberingProcessor>(&mErrors, mDefaults.get());
        }
        void TearDown() override
        {
            mSupplier.reset();
            mNumbering.reset();
            CProcessorTest::TearDown();
        }
        void make(CProcessor* processor)
        {
            mSupplier = std::make_unique<CSwcCommandSupplier>(processor);
            mSupplier->setCoordDistributorCB(&mOwner);
        }
        // A full history of numbered stitches 1 to 20, newest first.
        void sewTwenty()
        {
            make(mNumbering.get());
            mSupplier->prepareCommandList(-1, -1, -1);
            RcCommandPtr out;
            for (int i = 0; i < 20; ++i)
                mSupplier->getNextCommand(out);
            mOwner.take();
        }
        std::vector<double> historyFeedsY() const
        {
            std::vector<double> feeds;
            for (const RcCommandPtr& entry : mSupplier->getHistory().entries)
                feeds.push_back(entry->getMyFFY());
            return feeds;
        }

        CRecordingOwner mOwner;
        std::unique_ptr<CNumberingProcessor> mNumbering;
        std::unique_ptr<CSwcCommandSupplier> mSupplier;
    };

    TEST_F(CommandSupplierStrategies, AKeyReleasedBeforeAnyBackStepGoesStraightBackToRegularSewing)
    {
        sewTwenty();
        mSupplier->startBackSteppingActive();
        mSupplier->startBackSteppingRestoring();
        EXPECT_EQ(mOwner.take(), (std::vector<std::string> { "mode 1", "back-stepping started", "mode 0" }));
        EXPECT_TRUE(mSupplier->isRegularSewingActive());
        // While sewing regularly a release publishes 0 again and a repeated
        // start of regular sewing publishes nothing.
        mSupplier->startBackSteppingRestoring();
        mSupplier->startRegularSewing();
        EXPECT_EQ(mOwner.take(), (std::vector<std::string> { "mode 0" }));
    }

    TEST_F(CommandSupplierStrategies, WithoutAListTheHistoryHoldsCapacityDummyStitchesInTheMachinesXRange)
    {
        setUpWith({ PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MACHINE_RANGE_X, new PARI::CVariant(0.0F),
            new PARI::CVariant(-4.5F), new PARI::CVariant(4.5F))) });
        const struct {
            CProcessor* processor;
            std::size_t capacity;
            double minX, maxX;
        } table[] = { { mProcessor.get(), 20, -4.5, 4.5 }, { nullptr, 20, -10000.0, 10000.0 },
            { nullptr, 5, -10000.0, 10000.0 } };
        getTraceArea().setLevel(TCSI::eTraceInfo);
        for (const auto& row : table) {
            make(row.processor);
            mSupplier->setHistoryCapacity(row.capacity);
            mSupplier->prepareCommandList(-1, -1, -1);
            const CSwcCommandHistory& history = mSupplier->getHistory();
            ASSERT_EQ(history.entries.size(), row.capacity);
            for (const RcCommandPtr& entry : history.entries) {
                EXPECT_EQ(entry->getType(), eSewDualLayered);
                EXPECT_DOUBLE_EQ(entry->getMyFFY(), 2.5);
                EXPECT_DOUBLE_EQ(entry->getMyFFX(), 0.0);
                EXPECT_DOUBLE_EQ(entry->getMinX(), row.minX);
                EXPECT_DOUBLE_EQ(entry->getMaxX(), row.maxX);
            }
            // Only an empty history is filled again.
            EXPECT_FALSE(mSupplier->prepareCommandListIfEmpty());
        }
        getTraceArea().resetLevel();
        EXPECT_TRUE(traced("CSwcCommandSupplier::prepareCommandList() no list available ------> we use dummy "
                           "stitches....."));
    }

    TEST_F(CommandSupplierStrategies, BackSteppingWalksTowardOlderStitchesReversedThenRestoringHandsThemBack)
    {
        sewTwenty();
        EXPECT_EQ(historyFeedsY().front(), 20.0);
        mSupplier->startBackSteppingActive();
        mOwner.take();
        // Each back step is sewn at a stored stitch with the reversed feed of
        // the next older one; the walk ends at the oldest and restoring takes
        // over.
        RcCommandPtr current = CCommand::create(eSewDualLayered, 1.5, 0.0, 0.0, -100.0, 100.0, 0.0);
        std::vector<std::pair<double, double>> walked;
        while (walked.size() < 25 && mOwner.events.empty()) {
            RcCommandPtr out;
            mSupplier->getNextCommand(out, current);
            ASSERT_TRUE(out);
            walked.emplace_back(out->getMyX(), out->getMyFFY());
            current = out;
        }
        EXPECT_EQ(mOwner.take(), (std::vector<std::string> { "mode 2", "request 319 false" }));
        // The fresh stitch at the needle (X of the current command) comes
        // first, with the newest stitch's feed, and takes the place of the
        // oldest: the 20 back steps go down to stitch 2, which has no older
        // feed left and is sewn in place, and the 21st hands the walk to
        // restoring with the current stitch.
        EXPECT_EQ(mNumbering->freshRequests, 1);
        ASSERT_EQ(walked.size(), 21u);
        EXPECT_DOUBLE_EQ(walked[0].first, 1.5);
        for (std::size_t i = 1; i < 20; ++i)
            EXPECT_DOUBLE_EQ(walked[i].first, 0.1 * static_cast<double>(21 - i)) << i;
        for (std::size_t i = 0; i < 19; ++i)
            EXPECT_DOUBLE_EQ(walked[i].second, -20.0 + static_cast<double>(i)) << i;
        EXPECT_DOUBLE_EQ(walked[19].second, 0.0);
        EXPECT_EQ(walked[20], walked[19]);

        // Restoring hands out the stored commands themselves, forward, up to
        // the newest, and then asks for regular sewing.
        std::vector<const CCommand*> stored;
        for (const RcCommandPtr& entry : mSupplier->getHistory().entries)
            stored.push_back(entry.get());
        std::vector<const CCommand*> restored;
        for (int i = 0; i < 25 && !mSupplier->isRegularSewingActive(); ++i) {
            RcCommandPtr out;
            mSupplier->getNextCommand(out, current);
            ASSERT_TRUE(out);
            EXPECT_GT(out->getMyFFY(), 0.0);
            restored.push_back(out.get());
        }
        EXPECT_TRUE(mSupplier->isRegularSewingActive());
        ASSERT_FALSE(restored.empty());
        EXPECT_EQ(restored.back(), stored.front()) << "the newest stitch comes last";
        for (const CCommand* command : restored)
            EXPECT_NE(std::find(stored.begin(), stored.end(), command), stored.end());
        EXPECT_EQ(
            mOwner.take(), (std::vector<std::string> { "mode 0", "regular sewing started", "request 319 false" }));
        // The walk back and forth leaves the fabric where sewing the fresh
        // stitch forward would have: every restored stitch is sewn in its
        // own hole.
        double fed = 0.0;
        for (const auto& [x, feed] : walked)
            fed += feed;
        for (const CCommand* command : restored)
            fed += command->getMyFFY();
        EXPECT_DOUBLE_EQ(fed, stored.front()->getMyFFY());
    }

    TEST_F(CommandSupplierStrategies, EachBackStepRightAfterARestoreToTheNewestStartsFromTheNextOlderStitch)
    {
        sewTwenty();
        RcCommandPtr current = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, -100.0, 100.0, 0.0);
        RcCommandPtr out;
        mSupplier->startBackSteppingActive();
        mSupplier->getNextCommand(out, current);
        mSupplier->getNextCommand(out, current);
        mSupplier->startBackSteppingRestoring();
        ASSERT_FALSE(mSupplier->isRegularSewingActive());
        mSupplier->getNextCommand(out, current);
        mSupplier->getNextCommand(out, current);
        ASSERT_TRUE(mSupplier->getHistory().restoredToNewest);
        ASSERT_FALSE(mSupplier->isRegularSewingActive());
        mSupplier->startBackSteppingActive();
        mSupplier->getNextCommand(out, current);
        ASSERT_TRUE(out);
        // The newest is the fresh stitch (21); the walk goes on from 20
        // without asking for another fresh one.
        EXPECT_DOUBLE_EQ(out->getMyFFY(), -20.0);
        EXPECT_EQ(mNumbering->freshRequests, 1);
    }

    // An update while back-stepping replaces the two prepared stitches by
    // stored ones: walking back, the next two older reversed (or the two after
    // them for the first of the pair); restoring, the next newer ones forward.
    // The walk goes on past the stitches the update used.
    TEST_F(CommandSupplierStrategies, AnUpdateWhileBackSteppingTakesTheNextStoredStitchesAndTheWalkGoesOnPastThem)
    {
        const struct {
            int backSteps; // 0: just started; otherwise restoring after that many
            bool first;
            std::vector<double> listX, listFeedY;
            double nextX;
        } cases[] = {
            { 0, false, { 2.0, 1.9 }, { -20.0, -19.0 }, 1.9 },
            { 0, true, { 1.8, 1.7 }, { -18.0, -17.0 }, 1.7 },
            { 6, false, { 1.6, 1.7 }, { 16.0, 16.0 }, 1.7 },
            { 6, true, { 1.8, 1.9 }, { 17.0, 18.0 }, 1.9 },
        };
        for (const auto& c : cases) {
            mSupplier.reset();
            mNumbering = std::make_unique<CNumberingProcessor>(&mErrors, mDefaults.get());
            sewTwenty();
            RcCommandPtr current = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, -100.0, 100.0, 0.0);
            RcCommandPtr out;
            mSupplier->startBackSteppingActive();
            for (int i = 0; i < c.backSteps; ++i)
                mSupplier->getNextCommand(out, current);
            if (c.backSteps > 0)
                mSupplier->startBackSteppingRestoring();
            RcCommandList list;
            ASSERT_TRUE(mSupplier->getUpdatedCommands(list, c.first, current, PARI::SEW_BACK_STEPPING, true));
            std::vector<double> xs, feeds;
            for (const RcCommandPtr& command : list) {
                xs.push_back(command->getMyX());
                feeds.push_back(command->getMyFFY());
            }
            EXPECT_EQ(xs.size(), 2u) << c.backSteps << " " << c.first;
            for (std::size_t i = 0; i < xs.size() && i < 2; ++i) {
                EXPECT_DOUBLE_EQ(xs[i], c.listX[i]) << c.backSteps << " " << c.first << " " << i;
                EXPECT_DOUBLE_EQ(feeds[i], c.listFeedY[i]) << c.backSteps << " " << c.first << " " << i;
            }
            mSupplier->getNextCommand(out, current);
            ASSERT_TRUE(out);
            EXPECT_DOUBLE_EQ(out->getMyX(), c.nextX) << c.backSteps << " " << c.first;
            EXPECT_FALSE(mSupplier->getUpdatedCommands(list, c.first, current, PARI::SEW_SCALE_X, true))
                << "only the back-stepping parameter";
        }
    }

    // At the ends of the history an update has no stored stitches to give and
    // leaves the walk where it was: the walk back that has passed the oldest
    // stitch still hands over to restoring, and a restore that has reached
    // the newest still ends in regular sewing (a wrap would start over at the
    // other end, 20 stitches away from the needle).
    TEST_F(CommandSupplierStrategies, AnUpdateAtEitherEndOfTheHistoryLeavesTheWalkWhereItWas)
    {
        sewTwenty();
        RcCommandPtr current = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, -100.0, 100.0, 0.0);
        RcCommandPtr out;
        mSupplier->startBackSteppingActive();
        for (int i = 0; i < 20; ++i)
            mSupplier->getNextCommand(out, current);
        mOwner.take();
        RcCommandList list;
        EXPECT_FALSE(mSupplier->getUpdatedCommands(list, false, current, PARI::SEW_BACK_STEPPING, false));
        EXPECT_TRUE(list.empty());
        mSupplier->getNextCommand(out, current);
        EXPECT_EQ(mOwner.take(), (std::vector<std::string> { "mode 2", "request 319 false" }));

        // Restore to the newest.
        for (int i = 0; i < 25 && !mSupplier->getHistory().restoredToNewest; ++i)
            mSupplier->getNextCommand(out, current);
        ASSERT_TRUE(mSupplier->getHistory().restoredToNewest);
        const CCommand* newest = mSupplier->getHistory().entries.front().get();
        for (bool first : { false, true }) {
            EXPECT_TRUE(mSupplier->getUpdatedCommands(list, first, current, PARI::SEW_BACK_STEPPING, false));
            EXPECT_TRUE(list.empty()) << first;
        }
        mSupplier->getNextCommand(out, current);
        EXPECT_EQ(out.get(), newest);
        EXPECT_TRUE(mSupplier->isRegularSewingActive());
    }

    // With the walk back standing on the oldest stitch, an update has nothing
    // older to give; the walk then ends as it would have, and does not start
    // over at the newest stitch.
    TEST_F(CommandSupplierStrategies, AnUpdateWithTheWalkBackOnTheOldestStitchEndsTheWalk)
    {
        sewTwenty();
        RcCommandPtr current = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, -100.0, 100.0, 0.0);
        RcCommandPtr out;
        mSupplier->startBackSteppingActive();
        for (int i = 0; i < 19; ++i)
            mSupplier->getNextCommand(out, current);
        ASSERT_DOUBLE_EQ(out->getMyX(), 0.3);
        mOwner.take();
        RcCommandList list;
        EXPECT_TRUE(mSupplier->getUpdatedCommands(list, false, current, PARI::SEW_BACK_STEPPING, false));
        EXPECT_TRUE(list.empty());
        mSupplier->getNextCommand(out, current);
        EXPECT_EQ(out.get(), current.get()) << "no stored stitch after the oldest";
        EXPECT_EQ(mOwner.take(), (std::vector<std::string> { "mode 2", "request 319 false" }));
    }

    // A pedal held past the pattern's end asks at the stitch rate: each end
    // is warned of once.
    TEST_F(CommandSupplierStrategies, RegularSewingWarnsOfTheEndOnceUntilACommandComesAgain)
    {
        sewTwenty();
        const std::string warning = "CSwcCmdSupplierRegularSewing::getNextCommand()   pCmd.isNull()";
        auto warnings = [&] {
            return std::count_if(trace.records.begin(), trace.records.end(),
                [&](const std::string& record) { return record.find(warning) != std::string::npos; });
        };
        RcCommandPtr out;
        mNumbering->ended = true;
        for (int i = 0; i < 12; ++i)
            mSupplier->getNextCommand(out);
        EXPECT_FALSE(out);
        EXPECT_EQ(warnings(), 1);
        mNumbering->ended = false;
        mSupplier->getNextCommand(out);
        EXPECT_TRUE(out);
        mNumbering->ended = true;
        mSupplier->getNextCommand(out);
        mSupplier->getNextCommand(out);
        EXPECT_EQ(warnings(), 2) << "a new end is warned of again";
    }

    TEST_F(CommandSupplierStrategies, TheMoveCountFollowsTheMovesThatEnterAndLeaveTheHistory)
    {
        make(nullptr);
        mSupplier->setHistoryCapacity(2);
        CSwcCmdSupplierRegularSewing strategy(
            mSupplier.get(), const_cast<CSwcCommandHistory*>(&mSupplier->getHistory()), nullptr);
        const RcCommandPtr move = CCommand::create(eMoveDualLayered, 0.0, 0.0, 1.0, -1.0, 1.0, 0.0);
        const RcCommandPtr sew = CCommand::create(eSewDualLayered, 0.0, 0.0, 1.0, -1.0, 1.0, 0.0);
        strategy.addCommandToHistory(move);
        strategy.addCommandToHistory(move);
        EXPECT_EQ(mSupplier->getHistory().moveCount, 2);
        strategy.addCommandToHistory(sew);
        strategy.addCommandToHistory(sew);
        EXPECT_EQ(mSupplier->getHistory().moveCount, 0);
    }

    // Steps over a history of three stitches (index 0 newest, 2 oldest, 3
    // past the oldest): with wrap the walk passes the oldest to the end and
    // starts at the newest again; without wrap it keeps to the entries.
    TEST_F(CommandSupplierStrategies, TheIteratorStepsOlderAndNewerWithAndWithoutWrap)
    {
        make(nullptr);
        auto& history = const_cast<CSwcCommandHistory&>(mSupplier->getHistory());
        CSwcCmdSupplierRegularSewing strategy(mSupplier.get(), &history, nullptr);
        for (int i = 0; i < 3; ++i)
            strategy.addCommandToHistory(CCommand::create(eSewDualLayered, 0.0, 0.0, 1.0, -1.0, 1.0, 0.0));
        const auto at = [&](std::int32_t index) {
            strategy.resetHistoryIterator();
            while (history.iteratorIndex < index)
                strategy.stepToOlder(true);
        };
        const struct {
            std::int32_t from;
            bool older;
            bool wrap;
            bool answer;
            std::int32_t to;
        } cases[] = {
            { 1, true, true, true, 2 },
            { 2, true, true, true, 3 },
            { 3, true, true, true, 0 },
            { 2, true, false, true, 2 },
            { 3, true, false, true, 0 },
            { 1, false, false, true, 0 },
            { 0, false, false, false, 0 },
            { 0, false, true, true, 2 },
            { 3, false, false, true, 2 },
        };
        for (const auto& c : cases) {
            at(c.from);
            const bool answer = c.older ? strategy.stepToOlder(c.wrap) : strategy.stepToNewer(c.wrap);
            EXPECT_EQ(answer, c.answer) << c.from << (c.older ? " older" : " newer") << " wrap " << c.wrap;
            EXPECT_EQ(history.iteratorIndex, c.to) << c.from << (c.older ? " older" : " newer") << " wrap " << c.wrap;
            std::int32_t index = -1;
            EXPECT_EQ(strategy.findIteratorPosition(index), c.to == 3) << c.from;
        }
        history.entries.clear();
        history.iterator = history.entries.end();
        EXPECT_FALSE(strategy.stepToOlder(true));
        EXPECT_FALSE(strategy.stepToNewer(true));
    }

    // While sewing regularly an update replaces the newest stored stitch by a
    // copy of the first new command carrying the second's feed; the walk
    // back still starts at the needle.
    TEST_F(CommandSupplierStrategies, ARegularUpdateReplacesTheNewestStitchWithTheFeedOfTheSecondCommand)
    {
        class CPairUpdate : public CNumberingProcessor {
        public:
            using CNumberingProcessor::CNumberingProcessor;
            bool getDualLayeredCommandUpdate(RcCommandList& list, const RcCommandPtr&, CFetchFlags&) override
            {
                if (givesNone)
                    return true;
                list.push_back(CCommand::create(eSewDualLayered, 7.0, 0.0, 3.0, -100.0, 100.0, 1.0));
                list.push_back(CCommand::create(eSewDualLayered, 8.0, 0.0, 9.0, -100.0, 100.0, 4.0));
                return true;
            }
            bool givesNone = false;
        } processor(&mErrors, mDefaults.get());
        make(&processor);
        mSupplier->prepareCommandList(-1, -1, -1);
        RcCommandPtr out;
        for (int i = 0; i < 3; ++i)
            mSupplier->getNextCommand(out);
        const CSwcCommandHistory& history = mSupplier->getHistory();
        const std::size_t size = history.entries.size();

        processor.givesNone = true;
        RcCommandList list;
        EXPECT_TRUE(mSupplier->getUpdatedCommands(list, false, out, PARI::SEW_SCALE_X, true));
        EXPECT_DOUBLE_EQ(history.entries.front()->getMyX(), 0.3) << "nothing to replace";

        processor.givesNone = false;
        EXPECT_TRUE(mSupplier->getUpdatedCommands(list, false, out, PARI::SEW_SCALE_X, true));
        ASSERT_EQ(list.size(), 2u);
        ASSERT_EQ(history.entries.size(), size);
        const RcCommandPtr& newest = history.entries.front();
        EXPECT_NE(newest.get(), list.front().get()) << "the history holds its own copy";
        EXPECT_DOUBLE_EQ(newest->getMyX(), 7.0);
        EXPECT_DOUBLE_EQ(newest->getMyFFY(), 9.0);
        EXPECT_DOUBLE_EQ(newest->getMyFFX(), 4.0);
        EXPECT_DOUBLE_EQ((*std::next(history.entries.begin()))->getMyX(), 0.2);
        EXPECT_TRUE(history.iterator == history.entries.begin());

        mSupplier->startBackSteppingActive();
        mSupplier->getNextCommand(out, out);
        EXPECT_EQ(processor.freshRequests, 1) << "the walk back starts at the needle";
        ASSERT_TRUE(out);
        EXPECT_DOUBLE_EQ(out->getMyFFY(), -9.0);
    }

    // The length sewn is added to the segment's accumulated length, read and
    // written at that pattern and segment; without a number there nothing is
    // written.
    TEST_F(CommandSupplierStrategies, RegularSewingAddsTheSewnLengthToTheSegmentsAccumulatedLength)
    {
        class CLengthProcessor : public CNumberingProcessor {
        public:
            using CNumberingProcessor::CNumberingProcessor;
            PARI::CParameterPtr getControlInputParameterAt(
                PARI::PARAM_ID key, std::int32_t pattern, std::int32_t segment, std::int32_t action) const override
            {
                read = { pattern, segment, action };
                return key == PARI::SEW_SEGMENT_ACCUMULATED_LENGTH ? stored : PARI::CParameterPtr();
            }
            bool setControlLinkValueAt(PARI::CParameter* parameter, std::int32_t pattern, std::int32_t segment,
                std::int32_t action, bool, bool, bool, std::int32_t) override
            {
                float value = 0.0F;
                parameter->getValue(PARI::LAYER_TEMP, true)->readFloat(value);
                written.push_back({ parameter->getId(), pattern, segment, action, value });
                return true;
            }
            PARI::CParameterPtr stored;
            mutable std::vector<std::int32_t> read;
            struct CWrite {
                PARI::PARAM_ID id;
                std::int32_t pattern, segment, action;
                float value;
            };
            std::vector<CWrite> written;
        } processor(&mErrors, mDefaults.get());
        make(&processor);
        processor.stored
            = PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, new PARI::CVariant(2.0F)));
        mSupplier->addToAccumulatedLength(1.5F, 3, 4);
        EXPECT_EQ(processor.read, (std::vector<std::int32_t> { 3, 4, -1 }));
        ASSERT_EQ(processor.written.size(), 1u);
        EXPECT_EQ(processor.written[0].id, PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
        EXPECT_EQ(std::vector<std::int32_t>(
                      { processor.written[0].pattern, processor.written[0].segment, processor.written[0].action }),
            (std::vector<std::int32_t> { 3, 4, -1 }));
        EXPECT_FLOAT_EQ(processor.written[0].value, 3.5F);

        for (PARI::CParameterPtr invalid : { PARI::CParameterPtr(),
                 PARI::CParameterPtr(
                     new PARI::CParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, new PARI::CVariant())) }) {
            processor.stored = invalid;
            mSupplier->addToAccumulatedLength(1.5F, 3, 4);
        }
        EXPECT_EQ(processor.written.size(), 1u);
        // Back-stepping sews no new length.
        processor.stored
            = PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, new PARI::CVariant(2.0F)));
        mSupplier->startBackSteppingActive();
        mSupplier->addToAccumulatedLength(1.5F, 3, 4);
        EXPECT_EQ(processor.written.size(), 1u);
    }

    // An update whose first command is missing is the processor's fault: a
    // warning and an assertion report, and the history stays as it was.
    TEST_F(CommandSupplierStrategies, AnUpdateWithoutItsFirstCommandIsAWarningAndAnAssertion)
    {
        class CNullUpdate : public CNumberingProcessor {
        public:
            using CNumberingProcessor::CNumberingProcessor;
            bool getDualLayeredCommandUpdate(RcCommandList& list, const RcCommandPtr&, CFetchFlags&) override
            {
                list.push_back(RcCommandPtr());
                return true;
            }
        } processor(&mErrors, mDefaults.get());
        make(&processor);
        mSupplier->prepareCommandList(-1, -1, -1);
        RcCommandPtr out;
        mSupplier->getNextCommand(out);
        const std::vector<double> before = historyFeedsY();
        const char* warning = "CSwcCmdSupplierRegularSewing::getUpdatedCommands()   pCmd.isNull() !!!";
        for (std::int32_t level : { TCSI::eTraceError, TCSI::eTraceWarning }) {
            getTraceArea().setLevel(level);
            trace.records.clear();
            RcCommandList list;
            EXPECT_TRUE(mSupplier->getUpdatedCommands(list, true, out, PARI::SEW_BACK_STEPPING, true));
            EXPECT_EQ(traced(warning), level == TCSI::eTraceWarning) << "traced at warning level";
        }
        EXPECT_TRUE(assertedFrom("usp/cswccmdsupplierregularsewing"));
        getTraceArea().resetLevel();
        EXPECT_EQ(historyFeedsY(), before);
        mSupplier.reset();
    }

    // A stitch the pool cannot copy into the history is the program's fault:
    // an assertion report, and the history keeps what it held.
    TEST_F(CommandSupplierStrategies, AStitchThatCannotBeCopiedIntoTheHistoryIsAnAssertionAndDropsNothing)
    {
        sewTwenty();
        const std::vector<double> before = historyFeedsY();
        // Room for the processor's stitch, none for the history's copy.
        CCommand::limitPoolForTest(CCommand::getLiveCount() + 1);
        RcCommandPtr out;
        mSupplier->getNextCommand(out);
        CCommand::limitPoolForTest(-1);
        EXPECT_TRUE(out);
        EXPECT_TRUE(assertedFrom("usp/iswccmdsupplierstrategy"));
        EXPECT_EQ(historyFeedsY(), before);
    }

    // With the parameter messages running, so that ZEL_THREAD_TENSION has a
    // latest value.
    class ThreadTensionStamp : public PARI::test::CParameterMessagesTest {
    protected:
        static void publishTension(PARI::CVariant* value)
        {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(
                PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_THREAD_TENSION, value)));
            oxf::test::settle();
        }
    };

    TEST_F(ThreadTensionStamp, RegularSewingStampsTheTensionAndKeepsTheHistoryWithinItsCapacity)
    {
        CMachineDefaultFactory defaults;
        CRecordingErrorManager errors;
        CNumberingProcessor processor(&errors, &defaults);
        {
            CSwcCommandSupplier supplier(&processor);
            supplier.setHistoryCapacity(3);
            supplier.prepareCommandList(-1, -1, -1);
            publishTension(new PARI::CVariant(3.5F));
            RcCommandPtr out;
            for (int i = 0; i < 5; ++i)
                supplier.getNextCommand(out);
            ASSERT_TRUE(out);
            std::vector<double> feeds;
            for (const RcCommandPtr& entry : supplier.getHistory().entries) {
                feeds.push_back(entry->getMyFFY());
                EXPECT_FLOAT_EQ(entry->getMyThreadTension(), 3.5F);
                EXPECT_NE(entry.get(), out.get()) << "the history holds its own clone";
            }
            EXPECT_EQ(feeds, (std::vector<double> { 5.0, 4.0, 3.0 }));
            // Without a valid tension (none, or no number) the clone keeps its own.
            for (PARI::CVariant* invalid : { new PARI::CVariant(), new PARI::CVariant("high") }) {
                publishTension(invalid);
                supplier.getNextCommand(out);
                EXPECT_FLOAT_EQ(supplier.getHistory().entries.front()->getMyThreadTension(), -1.0F);
            }
        }
    }

} // namespace
} // namespace USP::test
