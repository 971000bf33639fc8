/*
 * Checks how the paged pool sizes, fills, reorders and drops its pages, and which releases it
 * refuses. Most tests use the fixture's pool of 552-byte blocks, where a page fills after seven
 * allocations, and read the page views after each step. The probe counts failed asserts, so a
 * count of 0 shows that no request was refused, and a refused one must raise it by exactly one.
 */
#include "frame/mmu/cpagedpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "frame/testing/cassertprobe.h"
#include "platform/os/Thread.h"

namespace MMU {
namespace {

    TEST(PagedPoolLayout, BlocksPerPage)
    {
        // 4 and 8 divide a 2048-byte page into 512 and 256 blocks, both cut to 255. The sizes from
        // 20 on divide 4096, as 4096 / 96 = 42, and 5000 gives 0, raised to 1.
        const std::pair<std::uint32_t, unsigned> cases[]
            = { { 4, 255 }, { 8, 255 }, { 20, 204 }, { 28, 146 }, { 96, 42 }, { 552, 7 }, { 5000, 1 } };
        for (const auto& [size, blocks] : cases) {
            EXPECT_EQ(CPagedPool::blocksPerPageFor(size), blocks) << size;
            EXPECT_EQ(CPagedPool(size).getBlocksPerPage(), blocks) << size;
        }
    }

    // 552-byte blocks: 7 to a page.
    class PagedPool : public ::testing::Test {
    protected:
        static constexpr std::size_t kPerPage = 7;

        // Two full pages; first[i] and second[i] hold the blocks of each.
        void fillTwoPages()
        {
            // The pool stays on page 0 until it is full, so blocks 0 to 6 go to first and 7 to 13
            // to second.
            for (std::size_t i = 0; i < 2 * kPerPage; ++i) {
                void* block = pool.allocate();
                (pool.findPage(block) == 0 ? first : second).push_back(block);
            }
            ASSERT_EQ(pool.getPageCount(), 2U);
            ASSERT_EQ(first.size(), kPerPage);
            ASSERT_EQ(second.size(), kPerPage);
        }

        CPagedPool pool { 552 };
        // Plain addresses, not owned: the pool's destructor frees the pages even when a test
        // leaves blocks out.
        std::vector<void*> first;
        std::vector<void*> second;
        OSSWin32::CAssertProbe probe;
    };

    TEST_F(PagedPool, FreeLastPageStaysUntilThePageBeforeIsFreeToo)
    {
        fillTwoPages();
        for (void* block : second)
            pool.release(block);
        // The last page is wholly free, but the page before it is full, so nothing is dropped.
        EXPECT_EQ(pool.getPageCount(), 2U);
        EXPECT_EQ(pool.getPageFreeCount(1), kPerPage);

        for (void* block : first)
            pool.release(block);
        // Page 0 empties while the last page is wholly free, so the last page goes and page 0
        // becomes current.
        EXPECT_EQ(pool.getPageCount(), 1U);
        EXPECT_EQ(pool.getCurrentPage(), 0);
        EXPECT_EQ(pool.getPageFreeCount(0), kPerPage);
        void* again = pool.allocate();
        EXPECT_EQ(pool.findPage(again), 0);
        EXPECT_EQ(pool.getPageCount(), 1U);
        // This empties the page again, but a sole page is kept.
        pool.release(again);
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(PagedPool, WhollyFreePageMovesToTheEndAndBecomesCurrent)
    {
        fillTwoPages();
        // One block left out keeps page 1 from being wholly free, so that emptying page 0 swaps
        // the two pages instead of dropping one.
        void* keptOut = second.back();
        second.pop_back();
        for (void* block : second)
            pool.release(block);
        for (void* block : first)
            pool.release(block);
        EXPECT_EQ(pool.getPageCount(), 2U);
        // the page that held `first` is now the last one, and current
        EXPECT_EQ(pool.findPage(first.front()), 1);
        EXPECT_EQ(pool.findPage(keptOut), 0);
        EXPECT_EQ(pool.getCurrentPage(), 1);
        EXPECT_EQ(pool.getPageFreeCount(1), kPerPage);
        EXPECT_EQ(pool.getPageFreeCount(0), kPerPage - 1);

        // the last of the other page back: it is not last, the last page is
        // wholly free, so the last page goes
        pool.release(keptOut);
        EXPECT_EQ(pool.getPageCount(), 1U);
        EXPECT_EQ(pool.getCurrentPage(), 0);
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(PagedPool, BlocksAreDistinctAndReusedLastFreedFirst)
    {
        // A page holds 255 blocks of 8 bytes, so 300 allocations take 255 from the first page and
        // 45 from the second.
        CPagedPool small(8);
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 300; ++i) {
            auto* block = static_cast<unsigned char*>(small.allocate());
            // Writes the whole block, chain byte included. Were blocks to overlap, a later fill
            // would change the last byte checked below; the value wraps at 256, but neighbours
            // still differ.
            std::fill(block, block + 8, static_cast<unsigned char>(i));
            blocks.push_back(block);
        }
        EXPECT_EQ(small.getPageCount(), 2U);
        for (int i = 0; i < 300; ++i)
            EXPECT_EQ(blocks[static_cast<std::size_t>(i)][7], static_cast<unsigned char>(i));
        small.release(blocks[299]);
        // The released block heads the chain of the current page, so it is the next one out.
        EXPECT_EQ(small.allocate(), blocks[299]);
        // The first 255 releases empty page 0 while 45 blocks of the other page are out, so the
        // pages swap. The last 45 empty the other page too, and one of the two is dropped.
        for (unsigned char* block : blocks)
            small.release(block);
        EXPECT_EQ(small.getPageCount(), 1U);
    }

    TEST_F(PagedPool, WrongSizeAndForeignBlocksNeverTouchAPage)
    {
        // 100 is not the block size of 552: the pool asserts once and takes the block from the
        // heap, without making a page.
        void* odd = pool.allocate(100);
        EXPECT_EQ(probe.count(), 1);
        EXPECT_EQ(pool.findPage(odd), CPagedPool::kNoPage);
        pool.release(odd); // a heap block: back to the heap

        void* block = pool.allocate(552);
        EXPECT_EQ(probe.count(), 1);
        pool.release(block);
        pool.release(block); // already free: refused
        EXPECT_EQ(probe.count(), 2);
        EXPECT_EQ(pool.getPageFreeCount(0), kPerPage);
        EXPECT_EQ(pool.allocate(), block);
        // Had the second release chained the block to itself, this call would return it once more.
        EXPECT_NE(pool.allocate(), block);
        pool.release(nullptr);
    }

    TEST_F(PagedPool, ReleasingTheLastFreedBlockAgainIsRefused)
    {
        // With this block out the page never counts as wholly free, so only the comparison with
        // the chain head can catch the second release.
        void* kept = pool.allocate();
        void* block = pool.allocate();
        pool.release(block);
        pool.release(block); // the page still has a block out
        EXPECT_EQ(probe.count(), 1);
        EXPECT_EQ(pool.getPageFreeCount(0), kPerPage - 1);
        void* again = pool.allocate();
        EXPECT_EQ(again, block);
        // The chain goes on to an untouched block, which shows that the refused release left it
        // intact.
        EXPECT_NE(pool.allocate(), again);
        (void)kept;
    }

    TEST_F(PagedPool, ThreadsShareOnePool)
    {
        // 4096 / 24 gives 170 blocks a page. Four threads holding up to 100 blocks each have at
        // most 400 out at once, so the pool grows past one page and shrinks again under
        // contention.
        CPagedPool shared(24);
        std::vector<platform::os::Thread> threads(4);
        for (platform::os::Thread& thread : threads) {
            ASSERT_TRUE(thread.start([&shared] {
                std::vector<void*> held;
                for (int round = 0; round < 50; ++round) {
                    for (int i = 0; i < 100; ++i)
                        held.push_back(shared.allocate());
                    for (void* block : held)
                        shared.release(block);
                    held.clear();
                }
            }));
        }
        // The counts below are final only once every thread has given its blocks back.
        for (platform::os::Thread& thread : threads)
            thread.join();
        EXPECT_EQ(shared.getPageCount(), 1U);
        EXPECT_EQ(shared.getPageFreeCount(0), shared.getBlocksPerPage());
        EXPECT_EQ(probe.count(), 0);
    }

} // namespace
} // namespace MMU
