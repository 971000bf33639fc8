/*
 * Checks the pool through its public calls, with pools small enough that every index, free count
 * and alarm can be worked out by hand. The fixture installs two callbacks that write alarms into
 * shared logs, and an assertion probe that counts failed assertions, so a test can tell a refused
 * call from an accepted one. A typical test sets up a pool, takes blocks, compares the logs, gives
 * the blocks back and then calls deinit, which accepts the pool only when its free count equals
 * its block count.
 */
#include "frame/mmu/cuntypedmempool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "frame/osswin32/cosservicemgr.h"
#include "frame/testing/cassertprobe.h"
#include "frame/testing/cringstepprobe.h"
#include "platform/os/Thread.h"

#include <mutex>

namespace MMU {
namespace {

    // The callbacks are plain function pointers without a context argument, so the logs have to be
    // static. They therefore outlive a single test and carry entries over unless they are cleared.
    struct CAlarmLog {
        static inline std::mutex lock; // alarms may come from several threads
        static inline std::vector<std::pair<std::string, std::int32_t>> low;
        static inline std::vector<std::pair<std::string, std::int32_t>> empty;
        static void onLow(const char* name, std::int32_t freeCount)
        {
            std::lock_guard guard(lock);
            low.emplace_back(name, freeCount);
        }
        static void onEmpty(const char* name, std::int32_t freeCount)
        {
            std::lock_guard guard(lock);
            empty.emplace_back(name, freeCount);
        }
    };

    // A failed ZEL_ASSERT does not end a test here, so the early returns behind the assertions run
    // as well and can be checked. The probe's count adds up over a test: a later expectation of 2
    // means one more failure since the 1 before it.
    class UntypedMemPool : public ::testing::Test {
    protected:
        void SetUp() override
        {
            CAlarmLog::low.clear();
            CAlarmLog::empty.clear();
            setPoolLowCallback(&CAlarmLog::onLow);
            setPoolEmptyCallback(&CAlarmLog::onEmpty);
        }
        void TearDown() override
        {
            // The callbacks are process-wide, not per pool. Left installed, they would go on
            // filling these logs from pools used after the test.
            setPoolLowCallback(nullptr);
            setPoolEmptyCallback(nullptr);
        }

        using Alarm = std::pair<std::string, std::int32_t>;
        OSSWin32::COSServiceMGR services;
        OSSWin32::CAssertProbe probe;
    };

    // The low state is evaluated in noteTaken, so only a successful take can change it. With 8
    // blocks the mark is 8 - 32 / 5 = 2: the fifth take leaves 3 free and is silent, the sixth
    // leaves 2 and reports.
    TEST_F(UntypedMemPool, LowAlarmFiresWhenTheLowStateChangesOnAllocation)
    {
        CUntypedMemPool pool;
        pool.init(8, 24, "evTest");
        EXPECT_EQ(pool.getLowMark(), 2);
        std::vector<void*> blocks;
        for (int i = 0; i < 5; ++i)
            blocks.push_back(pool.allocate());
        EXPECT_TRUE(CAlarmLog::low.empty());
        blocks.push_back(pool.allocate());
        EXPECT_EQ(CAlarmLog::low, (std::vector<Alarm> { { "evTest", 2 } }));

        for (void* block : blocks)
            pool.release(block); // returning never calls it
        EXPECT_EQ(CAlarmLog::low.size(), 1U);
        EXPECT_EQ(pool.getFreeCount(), 8);
        // The pool still counts as low although all 8 blocks are back. This take leaves 7 free,
        // which is above the mark, so it is the one that reports leaving the low state, with 7 as
        // the count.
        void* block = pool.allocate();
        EXPECT_EQ(CAlarmLog::low, (std::vector<Alarm> { { "evTest", 2 }, { "evTest", 7 } }));
        pool.release(block);

        CPoolStatistics statistics;
        pool.getStatistics(statistics);
        EXPECT_EQ(statistics.blockCount, 8U);
        EXPECT_EQ(statistics.freeCount, 8U);
        // The lowest count only moves down: it stays at 2 from the sixth take, whatever has been
        // returned since.
        EXPECT_EQ(statistics.lowestFreeCount, 2U);
        pool.deinit();
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UntypedMemPool, ExhaustedPoolAlarmsOnceThenServesTheHeap)
    {
        CUntypedMemPool pool;
        pool.init(8, 16, "evFull");
        std::vector<void*> blocks;
        for (int i = 0; i < 8; ++i)
            blocks.push_back(pool.allocate());
        EXPECT_TRUE(CAlarmLog::empty.empty());
        // The take finds no index on the ring, restores the count it had lowered, and allocate
        // falls back to the heap. That first fallback sets the reported flag, so the tenth request
        // gets its heap block without an alarm.
        void* ninth = pool.allocate();
        EXPECT_EQ(CAlarmLog::empty, (std::vector<Alarm> { { "evFull", 0 } }));
        void* tenth = pool.allocate();
        EXPECT_EQ(CAlarmLog::empty.size(), 1U);
        EXPECT_EQ(pool.allocateIfFree(), nullptr); // neither the heap nor an alarm
        EXPECT_EQ(CAlarmLog::empty.size(), 1U);
        EXPECT_EQ(pool.indexOf(ninth), OSSI::kNoIndex);
        EXPECT_EQ(pool.indexOf(tenth), OSSI::kNoIndex);
        pool.release(ninth); // back to the heap (the sanitizer checks the free)
        pool.release(tenth);
        // Heap blocks lie outside the storage and leave the free count alone. Had they been
        // counted, the pool would offer blocks that are still out.
        EXPECT_EQ(pool.getFreeCount(), 0);
        for (void* block : blocks)
            pool.release(block);
        pool.deinit();
        EXPECT_EQ(probe.count(), 0);
    }

    // With no empty callback installed, the reaction calls reportBadAlloc instead. The allocation
    // still continues to the heap afterwards, which is why there is a second block to release.
    TEST_F(UntypedMemPool, ExhaustedPoolWithoutEmptyCallbackIsAFatalAssertion)
    {
        setPoolEmptyCallback(nullptr);
        CUntypedMemPool pool;
        pool.init(1, 16, "evOne");
        void* only = pool.allocate();
        void* heap = pool.allocate();
        EXPECT_EQ(probe.count(), 1);
        EXPECT_TRUE(probe.allFrom("cbadalloc"));
        pool.release(heap);
        pool.release(only);
        pool.deinit();
    }

    // The mark is 1 - 4 / 5 = 1 because the integer division gives 0. The only possible take
    // leaves 0 free, so this pool turns low on its first block.
    TEST_F(UntypedMemPool, OneBlockPoolIsLowAtOnce)
    {
        CUntypedMemPool pool;
        pool.init(1, 16, "evSingle");
        EXPECT_EQ(pool.getLowMark(), 1);
        void* block = pool.allocate();
        EXPECT_EQ(CAlarmLog::low, (std::vector<Alarm> { { "evSingle", 0 } }));
        pool.release(block);
        pool.deinit();
    }

    // Dividing before subtracting rounds the mark up to the next whole fifth: 8 gives 8 - 6 = 2, 5
    // gives 5 - 4 = 1, 5000 gives 5000 - 4000 = 1000.
    TEST_F(UntypedMemPool, LowMarkTable)
    {
        const std::pair<std::uint32_t, std::int32_t> cases[]
            = { { 8, 2 }, { 5, 1 }, { 5000, 1000 }, { 1, 1 }, { 0, 0 } };
        for (const auto& [count, mark] : cases) {
            CUntypedMemPool pool;
            pool.init(count, 8, "evMark");
            EXPECT_EQ(pool.getLowMark(), mark) << count;
            EXPECT_EQ(pool.getFreeCount(), static_cast<std::int32_t>(count));
            pool.deinit();
        }

        // A pool of no blocks is set up all the same, with a ring of one position. Its first
        // request raises the empty alarm but no low alarm, since noteTaken runs only after a
        // successful pop.
        CUntypedMemPool none;
        none.init(0, 8, "evNone");
        void* block = none.allocate();
        EXPECT_EQ(CAlarmLog::empty, (std::vector<Alarm> { { "evNone", 0 } }));
        none.release(block);
        none.deinit();
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UntypedMemPool, CountIsBoundByTheRingIndices)
    {
        CUntypedMemPool largest;
        largest.init(65533, 4, "evLargest");
        EXPECT_EQ(largest.getFreeCount(), 65533);
        void* last = largest.blockAt(65532);
        EXPECT_NE(last, nullptr);
        EXPECT_EQ(largest.indexOf(last), 65532);
        largest.deinit();
        EXPECT_EQ(probe.count(), 0);

        // One block above the limit is refused before any member is set, so the count stays 0.
        CUntypedMemPool tooLarge;
        tooLarge.init(65534, 4, "evTooLarge");
        EXPECT_EQ(probe.count(), 1);
        EXPECT_TRUE(probe.allFrom("cuntypedmempool"));
        EXPECT_EQ(tooLarge.getCount(), 0);

        CUntypedMemPool twice;
        twice.init(2, 4, "evTwice");
        // The second init fails its assertion and returns, leaving the first storage in place.
        // Going on would lose the only pointers to it.
        twice.init(2, 4, "evTwice");
        EXPECT_EQ(probe.count(), 2);
        twice.deinit();
    }

    TEST_F(UntypedMemPool, IndicesOutsideThePool)
    {
        CUntypedMemPool pool;
        pool.init(4, 32, "evIndex");
        auto* first = static_cast<unsigned char*>(pool.blockAt(0));
        auto* last = static_cast<unsigned char*>(pool.blockAt(3));
        EXPECT_EQ(last - first, 3 * 32);
        EXPECT_EQ(pool.indexOf(nullptr), OSSI::kNoIndex);
        // The accepted addresses end at the start of the last block, offset 3 * 32 = 96, so offset
        // 97 is already outside.
        EXPECT_EQ(pool.indexOf(last + 1), OSSI::kNoIndex);
        EXPECT_EQ(pool.indexOf(first - 1), OSSI::kNoIndex);
        EXPECT_EQ(pool.indexOf(last), 3);
        EXPECT_EQ(pool.blockAt(OSSI::kNoIndex), nullptr);
        EXPECT_EQ(probe.count(), 0);
        // The "no block" index is a legal argument and gives null quietly. Index 4 is an error in
        // a pool of 0 to 3: it gives null too, but asserts first.
        EXPECT_EQ(pool.blockAt(4), nullptr);
        EXPECT_EQ(probe.count(), 1);

        pool.release(nullptr);
        pool.releaseIndex(OSSI::kNoIndex);
        EXPECT_EQ(pool.getFreeCount(), 4);
        EXPECT_EQ(probe.count(), 1);
        pool.deinit();
    }

    TEST_F(UntypedMemPool, ReturningMoreBlocksThanThePoolHoldsIsRefused)
    {
        CUntypedMemPool pool;
        pool.init(8, 8, "evOver");
        void* block = pool.allocate();
        pool.release(block);
        // The free count is back at 8 of 8, so releaseIndex refuses before pushing. A push here
        // would put index 0 on the ring twice and hand one block to two owners.
        pool.release(block);
        EXPECT_EQ(probe.count(), 1);
        EXPECT_TRUE(probe.allFrom("cuntypedmempool"));
        // the ring is untouched: all eight blocks are still there, once each
        EXPECT_EQ(pool.getFreeCount(), 8);
        std::vector<void*> blocks;
        for (int i = 0; i < 8; ++i)
            blocks.push_back(pool.allocate());
        EXPECT_TRUE(CAlarmLog::empty.empty());
        std::vector<std::uint16_t> indices;
        for (void* b : blocks)
            indices.push_back(pool.indexOf(b));
        std::sort(indices.begin(), indices.end());
        EXPECT_EQ(indices, (std::vector<std::uint16_t> { 0, 1, 2, 3, 4, 5, 6, 7 }));
        for (void* b : blocks)
            pool.release(b);

        // an address inside a block is no block
        pool.release(static_cast<unsigned char*>(pool.blockAt(1)) + 3);
        EXPECT_EQ(probe.count(), 2);
        pool.deinit();
    }

    // The walk begins one position after the write position and stops at the read position. In
    // this ring of 5, init leaves write at 0 and read at 1; three takes move read to 4, so
    // positions 1, 2 and 3 are listed.
    TEST_F(UntypedMemPool, TakenIndicesOldestFirst)
    {
        CUntypedMemPool pool;
        pool.init(4, 8, "evTaken");
        void* a = pool.allocate();
        void* b = pool.allocate();
        void* c = pool.allocate();
        std::vector<std::uint16_t> taken;
        pool.collectTakenIndices(taken);
        EXPECT_EQ(taken, (std::vector<std::uint16_t> { 0, 1, 2 }));
        pool.release(a);
        pool.release(b);
        pool.release(c);
        // Returned indices queue behind the one not yet taken. The ring now yields 3 first and
        // then 0, not the block released last.
        void* d = pool.allocate();
        void* e = pool.allocate();
        taken.clear();
        pool.collectTakenIndices(taken);
        EXPECT_EQ(taken, (std::vector<std::uint16_t> { 3, 0 }));
        pool.release(d);
        pool.release(e);
        taken.clear();
        pool.collectTakenIndices(taken);
        EXPECT_TRUE(taken.empty());
        pool.deinit();
    }

    TEST_F(UntypedMemPool, DeinitWithABlockOutKeepsThePool)
    {
        CUntypedMemPool pool;
        pool.init(2, 8, "evOut");
        void* block = pool.allocate();
        // Deinit asserts and returns with the storage intact. Freeing it would leave the caller's
        // block dangling and make the later release treat it as a heap block.
        pool.deinit();
        EXPECT_EQ(probe.count(), 1);
        pool.release(block); // still a pool block, not a heap block
        pool.deinit();
        EXPECT_EQ(probe.count(), 1);
        EXPECT_EQ(pool.getCount(), 0);
        pool.init(2, 8, "evOut"); // may be set up again
        EXPECT_EQ(probe.count(), 1);
        pool.deinit();
    }

    TEST_F(UntypedMemPool, LargerRequestThanABlockComesFromTheHeap)
    {
        CUntypedMemPool pool;
        pool.init(2, 8, "evSmall");
        // A request of 64 bytes against blocks of 8 goes straight to the heap. It does not mean
        // the pool is empty, so neither the count nor the empty alarm is touched.
        void* big = pool.allocate(64);
        EXPECT_EQ(pool.indexOf(big), OSSI::kNoIndex);
        EXPECT_EQ(pool.getFreeCount(), 2);
        EXPECT_TRUE(CAlarmLog::empty.empty());
        pool.release(big);
        void* fits = pool.allocate(8);
        EXPECT_EQ(pool.indexOf(fits), 0);
        pool.release(fits);
        pool.deinit();
    }

    TEST_F(UntypedMemPool, BlocksStartZeroedAndStayApart)
    {
        CUntypedMemPool pool;
        pool.init(16, 12, "evBytes");
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 16; ++i) {
            auto* block = static_cast<unsigned char*>(pool.allocate());
            // Checked before this block is filled, so a neighbour's bytes running over into it
            // would show up here; the second pass finds overruns made by later fills.
            for (int k = 0; k < 12; ++k)
                EXPECT_EQ(block[k], 0);
            std::fill(block, block + 12, static_cast<unsigned char>(i));
            blocks.push_back(block);
        }
        for (int i = 0; i < 16; ++i) {
            for (int k = 0; k < 12; ++k)
                EXPECT_EQ(blocks[static_cast<std::size_t>(i)][k], i);
        }
        for (unsigned char* block : blocks)
            pool.release(block);
        pool.deinit();
    }

    TEST_F(UntypedMemPool, LowReactionThatTakesBlocksOfItsOwnPoolIsNotCalledAgain)
    {
        // As the exception manager's reaction does: its trace line and its
        // exception's event come from pools that may be the low one.
        static CUntypedMemPool* sPool;
        static std::vector<void*> sTaken;
        CUntypedMemPool pool;
        pool.init(8, 16, "evSelf");
        sPool = &pool;
        sTaken.clear();
        // A lambda converts to a function pointer only without captures, hence the static pool
        // pointer and list.
        setPoolLowCallback([](const char* name, std::int32_t freeCount) {
            CAlarmLog::onLow(name, freeCount);
            sTaken.push_back(sPool->allocate());
        });
        std::vector<void*> blocks;
        for (int i = 0; i < 6; ++i)
            blocks.push_back(pool.allocate());
        // The sixth take stores the low state and then reacts. The block taken inside the reaction
        // leaves 1 free, finds the state already low and reports nothing, so 6 + 1 blocks are out
        // after one alarm.
        EXPECT_EQ(CAlarmLog::low, (std::vector<Alarm> { { "evSelf", 2 } }));
        EXPECT_TRUE(CAlarmLog::empty.empty());
        EXPECT_EQ(pool.getFreeCount(), 1);
        EXPECT_TRUE(pool.isLow());
        for (void* block : sTaken)
            pool.release(block);
        for (void* block : blocks)
            pool.release(block);
        pool.deinit();
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UntypedMemPool, AlarmRaisedInsideAReactionWaitsUntilItHasReturned)
    {
        static CUntypedMemPool* sOther;
        static void* sOtherBlock;
        static int sDepth;
        static std::vector<std::string> sOrder;
        CUntypedMemPool outer;
        CUntypedMemPool inner;
        outer.init(1, 8, "evOuter");
        inner.init(1, 8, "evInner");
        sOther = &inner;
        sOtherBlock = nullptr;
        sDepth = 0;
        sOrder.clear();
        setPoolLowCallback([](const char* name, std::int32_t) {
            sOrder.push_back(std::string("enter ") + name + " " + std::to_string(++sDepth));
            // Only the first reaction takes a block. The inner pool's reaction runs after the
            // pointer is set; a second take there would find that pool empty.
            if (sOtherBlock == nullptr)
                sOtherBlock = sOther->allocate(); // the inner pool's alarm
            sOrder.push_back(std::string("leave ") + name + " " + std::to_string(sDepth--));
        });
        setPoolEmptyCallback([](const char* name, std::int32_t) { sOrder.push_back(std::string("empty ") + name); });
        void* block = outer.allocate();
        void* heap = outer.allocate();
        // The depth is 1 in each entry: a nested call would have logged "enter evInner 2" before
        // "leave evOuter 1". The last entry comes from the second request to the outer pool.
        EXPECT_EQ(sOrder,
            (std::vector<std::string> {
                "enter evOuter 1", "leave evOuter 1", "enter evInner 1", "leave evInner 1", "empty evOuter" }));
        outer.release(heap);
        outer.release(block);
        inner.release(sOtherBlock);
        outer.deinit();
        inner.deinit();
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UntypedMemPool, FreeCountNeverCountsABlockTheRingDoesNotHold)
    {
        CUntypedMemPool pool;
        pool.init(2, 8, "evSteps");
        using Step = test::CRingStepProbe::EStep;
        // (push?, free count, indices on the ring) at every ring step
        std::vector<std::tuple<bool, std::int32_t, std::int32_t>> seen;
        {
            test::CRingStepProbe steps([&](Step step, std::int32_t onRing) {
                seen.emplace_back(step == Step::ePush, pool.getFreeCount(), onRing);
            });
            void* a = pool.allocate();
            void* b = pool.allocate();
            EXPECT_EQ(pool.allocateIfFree(), nullptr);
            pool.release(a);
            pool.release(b);
        }
        // Single-threaded, so the two agree exactly: taken from the count before
        // the pop, given back to it after the push; a taker that finds the pool
        // empty shows no negative count.
        using Seen = std::vector<std::tuple<bool, std::int32_t, std::int32_t>>;
        // Two takes lower the count from 2 to 1 and 0. The third lowers it to -1 during its ring
        // step, which getFreeCount shows as 0. The releases then see 0 and 1, as each adds its
        // block only after the push.
        EXPECT_EQ(seen, (Seen { { false, 1, 1 }, { false, 0, 0 }, { false, 0, 0 }, { true, 0, 0 }, { true, 1, 1 } }));
        EXPECT_EQ(pool.getFreeCount(), 2);
        EXPECT_TRUE(CAlarmLog::empty.empty());
        pool.deinit();
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UntypedMemPool, ThreadsShareOnePool)
    {
        CUntypedMemPool pool;
        pool.init(64, 16, "evShared");
        std::vector<platform::os::Thread> threads(4);
        for (platform::os::Thread& thread : threads) {
            ASSERT_TRUE(thread.start([&pool] {
                for (int i = 0; i < 5000; ++i) {
                    void* a = pool.allocate();
                    void* b = pool.allocate();
                    pool.release(a);
                    pool.release(b);
                }
            }));
        }
        for (platform::os::Thread& thread : threads)
            thread.join();
        // Exact only after the joins, when no take or release is halfway. Four threads hold two
        // blocks each at most, so at least 56 stay free, far above the mark of 64 - 51 = 13.
        EXPECT_EQ(pool.getFreeCount(), 64);
        // At most 8 blocks were ever out: neither low nor empty.
        EXPECT_TRUE(CAlarmLog::low.empty());
        EXPECT_TRUE(CAlarmLog::empty.empty());
        EXPECT_EQ(probe.count(), 0);
        pool.deinit();
    }

} // namespace
} // namespace MMU
