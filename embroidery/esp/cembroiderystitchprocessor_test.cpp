/*
 * Runs the stitch processor with replaced engine passes, so that its own work can be checked
 * without the scaling engine: splitting the scale, mapping kinds, progress, abort and low heap.
 * CCopyingTask and CAbortingTask override runPass and use getNextStitch and putStitch as the
 * engine would. The tasks run on their own thread and post on the bus, where the fixture's
 * listener gathers progress and results by request key. Tests therefore wait for run state 2
 * before they look at what was gathered.
 */
#include "embroidery/esp/cembroiderystitchprocessor.h"

#include "embroidery/testing/esptestsupport.h"
#include "frame/testing/exmitestsupport.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace ESP {
namespace {

    using test::CRecord;

    // Passes that copy their input through and note the scales and the
    // kinds the task handed them.
    class CCopyingTask : public CEmbroideryStitchProcessor {
    public:
        // The kinds are those getNextStitch gave out, after its mapping, not those in the request.
        struct Pass {
            float sx, sy;
            std::vector<std::int32_t> kinds;
        };

        CCopyingTask(std::int32_t key, MSBI::CRecalcStitchList* input, const CSettings& settings,
            std::vector<Pass>& passes, std::mutex& mutex)
            : CEmbroideryStitchProcessor(key, input, settings)
            , mPasses(passes)
            , mMutex(mutex)
        {
        }

    protected:
        // An end record in the input is copied like the others, so the extra one put after the
        // loop is a second one. In the last pass it finds the output already posted and released;
        // in an earlier pass both are stored. The pass is added under the lock because the test
        // reads the list from another thread.
        void runPass(float sx, float sy) override
        {
            Pass pass { sx, sy, {} };
            std::int32_t dx = 0;
            std::int32_t dy = 0;
            CStitchAttributes attributes;
            while (getNextStitch(dx, dy, attributes)) {
                pass.kinds.push_back(attributes.words[0]);
                putStitch(dx, dy, attributes.words[0]);
            }
            putStitch(0, 0, 3);
            std::lock_guard<std::mutex> lock(mMutex);
            mPasses.push_back(std::move(pass));
        }

    private:
        std::vector<Pass>& mPasses;
        std::mutex& mMutex;
    };

    class CEmbroideryStitchProcessorTest : public test::CBusFixture {
    protected:
        // Runs one task to its end; the results and progress are the listener's.
        void runTask(std::int32_t key, const std::vector<CRecord>& records, float sx, float sy)
        {
            MSBI::CRecalcStitchList* data = dataOf(records);
            // The test's own reference keeps the list alive until the task has taken one in its
            // constructor; after that the task alone decides how long it needs the list.
            data->addRef();
            CEmbroideryStitchProcessor::CSettings settings;
            settings.scaleX = sx;
            settings.scaleY = sy;
            auto* task = new CCopyingTask(key, data, settings, passes, mutex);
            data->release();
            task->start();
            // The task is released after its run has ended, as getRunState is still called on it
            // here. Settling afterwards gives messages on their way time to reach the listener.
            EXPECT_TRUE(waitFor([&] { return task->getRunState() == 2; }));
            task->release();
            oxf::test::settle();
        }
        std::vector<CCopyingTask::Pass> passesSoFar()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return passes;
        }

        std::mutex mutex;
        std::vector<CCopyingTask::Pass> passes;
    };

    TEST_F(CEmbroideryStitchProcessorTest, ScalesAboveThreeRunInPassesOfAtMostThree)
    {
        struct Case {
            float sx, sy;
            std::vector<std::pair<float, float>> passes;
        };
        // The scales of the passes multiply up to the requested one: 3 * 3 * 10/9 is 10. An axis
        // that is used up, such as x in the last case, continues with 1 while the other still
        // needs passes.
        const Case cases[] = {
            { 1.5F, 1.5F, { { 1.5F, 1.5F } } },
            { 4.0F, 1.0F, { { 3.0F, 1.0F }, { 4.0F / 3.0F, 1.0F } } },
            { 10.0F, 10.0F, { { 3.0F, 3.0F }, { 3.0F, 3.0F }, { 10.0F / 9.0F, 10.0F / 9.0F } } },
            { 2.0F, 10.0F, { { 2.0F, 3.0F }, { 1.0F, 3.0F }, { 1.0F, 10.0F / 9.0F } } },
        };
        std::int32_t key = 100;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.sx);
            passes.clear();
            runTask(++key, { { 10, 0, 0 }, { 0, 0, 3 } }, c.sx, c.sy);
            const auto seen = passesSoFar();
            ASSERT_EQ(seen.size(), c.passes.size());
            for (std::size_t i = 0; i < seen.size(); ++i) {
                EXPECT_FLOAT_EQ(seen[i].sx, c.passes[i].first) << i;
                EXPECT_FLOAT_EQ(seen[i].sy, c.passes[i].second) << i;
            }
            // One result, after the last pass only.
            const auto results = listener.results();
            // The listener keeps the results of the earlier cases, so the last entry belongs to
            // this one. The total of 4 after the loop shows that the extra passes posted nothing.
            ASSERT_FALSE(results.empty());
            EXPECT_EQ(results.back().key, key);
        }
        EXPECT_EQ(listener.results().size(), 4U);
    }

    TEST_F(CEmbroideryStitchProcessorTest, ProgressComesInTenthsOfTheInputAndTheResultCarriesTheOutput)
    {
        // 99 stitches and the end record make 100 records and a step of 10. The 0 comes from the
        // start of run, 10 to 90 from reading, and 100 from the end record that is put.
        std::vector<CRecord> records(99, CRecord { 1, 2, 0 });
        records.push_back({ 0, 0, 3 });
        runTask(7, records, 1.5F, 1.5F);
        EXPECT_EQ(listener.progressOf(7), (std::vector<std::int32_t> { 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 }));
        const auto results = listener.results();
        ASSERT_EQ(results.size(), 1U);
        ASSERT_TRUE(results[0].stitches.has_value());
        // The output ends at the first end record the engine writes.
        EXPECT_EQ(*results[0].stitches, records);
    }

    // Kinds without a meaning of their own reach the engine as stitches.
    TEST_F(CEmbroideryStitchProcessorTest, InputKindsReachTheEngineMappedAndAStopMakesTwoJumps)
    {
        // Kind 1 becomes 88 and 5 becomes 89. Kind 4 becomes 88 and turns the plain stitch behind
        // it into 88 as well. 9 and 7 are unknown and arrive as 0. On the way back 88 is written
        // as 1, so no 4 is left in the result.
        runTask(3,
            { { 1, 0, 0 }, { 1, 0, 1 }, { 1, 0, 2 }, { 1, 0, 4 }, { 1, 0, 0 }, { 1, 0, 5 }, { 1, 0, 9 }, { 1, 0, 7 },
                { 0, 0, 3 } },
            1.5F, 1.5F);
        const auto seen = passesSoFar();
        ASSERT_EQ(seen.size(), 1U);
        EXPECT_EQ(seen[0].kinds, (std::vector<std::int32_t> { 0, 88, 2, 88, 88, 89, 0, 0, 3 }));
        // The engine's jump and trim come back as the design's kinds.
        const auto results = listener.results();
        ASSERT_EQ(results.size(), 1U);
        ASSERT_TRUE(results[0].stitches.has_value());
        std::vector<std::int32_t> written;
        for (const CRecord& r : *results[0].stitches)
            written.push_back(r.kind);
        EXPECT_EQ(written, (std::vector<std::int32_t> { 0, 1, 2, 1, 1, 5, 0, 0, 3 }));
    }

    TEST_F(CEmbroideryStitchProcessorTest, ATaskWithoutInputPostsAnEmptyResultAtOnce)
    {
        CEmbroideryStitchProcessor::CSettings settings;
        // The constructor itself posts the result, so the task is released without having been
        // started.
        auto* task = new CCopyingTask(9, nullptr, settings, passes, mutex);
        EXPECT_FALSE(task->hasInput());
        task->release();
        EXPECT_TRUE(waitFor([&] { return !listener.results().empty(); }));
        const auto results = listener.results();
        EXPECT_EQ(results[0].key, 9);
        EXPECT_FALSE(results[0].stitches.has_value());
    }

    // Stops itself after a number of records, as an abort from the service does.
    class CAbortingTask : public CEmbroideryStitchProcessor {
    public:
        // mRead is the test's counter here, held by reference so that it can be read after the
        // task is gone; the base class keeps its read position in a private field of the same
        // name.
        CAbortingTask(MSBI::CRecalcStitchList* input, std::size_t after, std::atomic<std::size_t>& read)
            : CEmbroideryStitchProcessor(5, input, CSettings {})
            , mAfter(after)
            , mRead(read)
        {
        }

    protected:
        void runPass(float, float) override
        {
            std::int32_t dx = 0;
            std::int32_t dy = 0;
            CStitchAttributes attributes;
            // The abort comes after the 1200th record was put. The next getNextStitch returns
            // false, and the end record after the loop is dropped by putStitch, which is why no
            // result appears.
            while (getNextStitch(dx, dy, attributes)) {
                putStitch(dx, dy, attributes.words[0]);
                if (++mRead == mAfter)
                    abort();
            }
            putStitch(0, 0, 3);
        }

    private:
        std::size_t mAfter;
        std::atomic<std::size_t>& mRead;
    };

    TEST_F(CEmbroideryStitchProcessorTest, AnAbortedTaskHandsOutNoFurtherInputAndPostsNoResult)
    {
        // 5001 records give a step of 500. The number left is 5000, 4500 and 4000 when the 2nd,
        // 502nd and 1002nd records are read, so 1200 records bring three steps after the initial
        // 0.
        std::vector<CRecord> records(5000, CRecord { 1, 0, 0 });
        records.push_back({ 0, 0, 3 });
        MSBI::CRecalcStitchList* data = dataOf(records);
        data->addRef();
        std::atomic<std::size_t> read { 0 };
        auto* task = new CAbortingTask(data, 1200, read);
        data->release();
        task->start();
        EXPECT_TRUE(waitFor([&] { return task->getRunState() == 2; }));
        task->release();
        EXPECT_EQ(read.load(), 1200U);
        EXPECT_TRUE(listener.results().empty());
        // Tenths of 5001 records: at the 1st, 501st and 1001st.
        EXPECT_EQ(listener.progressOf(5), (std::vector<std::int32_t> { 0, 10, 20, 30 }));
    }

    // The flag is atomic because the task's thread asks for it while the test's thread owns it.
    class CLowHeapExm : public EXMI::test::CRecordingExmMGR {
    public:
        bool isHeapAlarmRaised() override { return low.load(); }
        std::atomic<bool> low { true };
    };

    TEST_F(CEmbroideryStitchProcessorTest, ALowHeapFailsOnlyTheTaskThatFoundIt)
    {
        CLowHeapExm exm;
        THM::registerThreadOwner(&exm);
        EXMI::IExmMGR::registerInstance(&exm);
        traces->connected = true;
        // The put counter is shared and may start anywhere up to 1000, left over from other tasks.
        // 2501 records pass the next query from any such start.
        std::vector<CRecord> records(2500, CRecord { 1, 0, 0 });
        records.push_back({ 0, 0, 3 });
        runTask(11, records, 1.5F, 1.5F);
        // The second task can succeed only if the first cleared the latch at its end; a latch
        // still set would make it drop its records without asking the heap again.
        exm.low = false;
        runTask(12, records, 1.5F, 1.5F);
        EXMI::IExmMGR::clearInstance(&exm);

        const auto results = listener.results();
        ASSERT_EQ(results.size(), 2U);
        // No cut result: the first has no stitch data, the next one is whole.
        EXPECT_FALSE(results[0].stitches.has_value());
        ASSERT_TRUE(results[1].stitches.has_value());
        EXPECT_EQ(results[1].stitches->size(), records.size());
        EXPECT_TRUE(SERI::test::traced(*traces, "Allocate ESP::StitchCoord failed! Not enough Memory!"));
    }

} // namespace
} // namespace ESP
