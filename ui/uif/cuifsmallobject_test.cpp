/*
 * Drives the small-object pools through their public calls and checks how many chunks a pool has
 * and how many blocks are free in them. The fixture gives a test an empty allocator of its own and
 * a probe that counts reported asserts: correct use must leave the count at zero, and a wrong
 * delete must raise it by one. The expected numbers follow from 4096 / block size, capped at 255.
 * The tests at the end go through operator new of sample classes instead, into the process-wide
 * allocator and a paged pool.
 */
#include "ui/uif/cuifsmallobject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "frame/testing/cassertprobe.h"
#include "frame/mmu/cpagedallocation.h"

namespace UIF {
namespace {

    TEST(UIFSizePool, BlocksPerChunk)
    {
        // 16 is the edge of the cap: 4096 / 16 = 256 no longer fits the 8-bit block count, so it
        // becomes 255. From 20 on the division itself decides, rounded down: 4096 / 20 = 204.8
        // gives 204.
        const std::pair<std::uint32_t, std::uint32_t> cases[] = { { 4, 255 }, { 16, 255 }, { 20, 204 }, { 24, 170 },
            { 36, 113 }, { 40, 102 }, { 48, 85 }, { 56, 73 }, { 64, 64 } };
        for (const auto& [size, blocks] : cases) {
            EXPECT_EQ(CUIFSizePool::blocksPerChunkFor(size), blocks) << size;
            EXPECT_EQ(CUIFSizePool(size).getBlocksPerChunk(), blocks) << size;
        }
    }

    // An allocator of the test's own, so that each test starts from nothing.
    class UIFSmallObjectAllocator : public ::testing::Test {
    protected:
        // Answers 0 both when the size has no pool yet and when its pool has returned its last
        // chunk.
        std::size_t chunks(std::uint32_t size) const
        {
            const CUIFSizePool* pool = allocator.findPool(size);
            return pool != nullptr ? pool->getChunkCount() : 0;
        }
        // The blocks come back in allocation order. Tests that free a range rely on this to know
        // which chunk an index belongs to.
        std::vector<void*> take(std::size_t count, std::size_t size)
        {
            std::vector<void*> blocks;
            for (std::size_t i = 0; i < count; ++i)
                blocks.push_back(allocator.allocate(size));
            return blocks;
        }

        CUIFSmallObjectAllocator allocator;
        OSSWin32::CAssertProbe probe;
    };

    // A 24-byte pool has 4096 / 24 = 170 blocks per chunk, so one block out leaves 169 free.
    TEST_F(UIFSmallObjectAllocator, OneObjectMakesAPoolWithOneChunkThatStays)
    {
        void* block = allocator.allocate(24);
        ASSERT_EQ(allocator.getPoolCount(), 1U);
        const CUIFSizePool& pool = allocator.getPool(0);
        EXPECT_EQ(pool.getBlockSize(), 24U);
        ASSERT_EQ(pool.getChunkCount(), 1U);
        EXPECT_EQ(pool.getChunk(0).getFreeCount(), 169);

        allocator.deallocate(block, 24);
        // The chunk is wholly free now but stays, since a pool may keep one such chunk; the next
        // request then needs no new memory.
        ASSERT_EQ(pool.getChunkCount(), 1U);
        EXPECT_EQ(pool.getChunk(0).getFreeCount(), 170);
        EXPECT_EQ(allocator.allocate(24), block) << "the freed block is the first free one again";
        allocator.deallocate(block, 24);
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UIFSmallObjectAllocator, A171stObjectMakesASecondChunkAndAnyOrderOfFreeingLeavesOne)
    {
        // A fixed seed, so that a failing order comes up again on the next run.
        std::mt19937 random(85);
        for (int order = 0; order < 4; ++order) {
            // 171 is one more than a chunk holds. The later rounds start with the wholly free
            // chunk the round before left behind, and still have to end up with two.
            std::vector<void*> blocks = take(171, 24);
            ASSERT_EQ(chunks(24), 2U);
            if (order == 1)
                std::reverse(blocks.begin(), blocks.end());
            // The predicate ignores the block and looks at one random bit, which splits the blocks
            // at random while each part stays in allocation order.
            if (order == 2) // a random half first, each half in its own order
                std::stable_partition(blocks.begin(), blocks.end(), [&](void*) { return (random() & 1) == 0; });
            if (order == 3)
                std::shuffle(blocks.begin(), blocks.end(), random);
            for (void* block : blocks) {
                allocator.deallocate(block, 24);
                // Freeing must not add a chunk, whichever chunk empties first.
                EXPECT_LE(chunks(24), 2U);
            }
            EXPECT_EQ(chunks(24), 1U) << "order " << order;
            EXPECT_EQ(allocator.findPool(24)->getChunk(0).getFreeCount(), 170);
        }
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UIFSmallObjectAllocator, APoolKeepsAtMostOneWhollyFreeChunk)
    {
        // Three full chunks of 64-byte blocks; the middle one is freed first,
        // then the first: the second free chunk goes back at once.
        std::vector<void*> blocks = take(3 * 64, 64);
        // 4096 / 64 = 64 blocks per chunk, so indexes 0 to 63, 64 to 127 and 128 to 191 are the
        // three chunks.
        ASSERT_EQ(chunks(64), 3U);
        auto freeRange = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                allocator.deallocate(blocks[i], 64);
        };
        freeRange(64, 128);
        // One wholly free chunk is allowed, so nothing is returned yet.
        EXPECT_EQ(chunks(64), 3U);
        freeRange(0, 64);
        EXPECT_EQ(chunks(64), 2U);
        const CUIFSizePool& pool = *allocator.findPool(64);
        // Counted over both remaining chunks, because the test does not fix which index the free
        // one has after the other was dropped.
        const int whollyFree
            = static_cast<int>(pool.getChunk(0).getFreeCount() == 64) + (pool.getChunk(1).getFreeCount() == 64);
        EXPECT_EQ(whollyFree, 1);
        // The kept free chunk serves the next requests before a new one is made.
        std::vector<void*> again = take(64, 64);
        EXPECT_EQ(chunks(64), 2U);
        for (void* block : again)
            allocator.deallocate(block, 64);
        // The chunk that served the second batch is wholly free again, so emptying the last full
        // chunk makes a second free one, and one of the two must go.
        freeRange(128, 192);
        EXPECT_EQ(chunks(64), 1U);
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UIFSmallObjectAllocator, LargerRequestsGoToTheGlobalAllocator)
    {
        void* small = allocator.allocate(8);
        // 65 is the first size above kMaxObjectSize. The 8-byte pool, 255 blocks with one out,
        // must stay at 254 throughout.
        void* large = allocator.allocate(65);
        EXPECT_EQ(allocator.getPoolCount(), 1U) << "no pool for 65 bytes";
        EXPECT_EQ(allocator.findPool(8)->getChunk(0).getFreeCount(), 254);
        std::memset(large, 0xA5, 65);
        // The size routes the delete just as it routed the request: 65 again means the global
        // allocator, and no pool is searched.
        allocator.deallocate(large, 65);
        EXPECT_EQ(allocator.getPoolCount(), 1U);
        EXPECT_EQ(allocator.findPool(8)->getChunk(0).getFreeCount(), 254);
        allocator.deallocate(small, 8);
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UIFSmallObjectAllocator, WrongDeletesAreReportedAndChangeNothing)
    {
        void* block = allocator.allocate(32);
        void* other = allocator.allocate(32);
        long foreign = 0;
        struct Case {
            const char* what;
            void* block;
            std::size_t size;
        };
        // The three ways a delete can miss: no pool for the size, no chunk around the pointer, and
        // a pointer inside a chunk whose offset is no multiple of 32. A 32-byte chunk has 128
        // blocks, so with two out the free count has to stay at 126.
        const Case cases[] = {
            { "a size without a pool", block, 40 },
            { "a pointer no chunk holds", &foreign, 32 },
            { "off a block boundary", static_cast<char*>(block) + 4, 32 },
        };
        for (const Case& c : cases) {
            // Cleared per case, so that the single report belongs to this delete and not to an
            // earlier one.
            probe.clear();
            allocator.deallocate(c.block, c.size);
            EXPECT_EQ(probe.count(), 1) << c.what;
            EXPECT_TRUE(probe.allFrom("cuifsmallobject")) << c.what;
            EXPECT_EQ(allocator.getPoolCount(), 1U) << c.what;
            EXPECT_EQ(allocator.findPool(32)->getChunk(0).getFreeCount(), 126) << c.what;
        }
        probe.clear();
        allocator.deallocate(block, 32);
        allocator.deallocate(other, 32);
        // Once the chunk is wholly free, a further delete of one of its blocks
        // is a second one.
        allocator.deallocate(other, 32);
        // The repeated delete is reported, and the free count stays at 128, the full number of
        // blocks, instead of rising to 129.
        EXPECT_EQ(probe.count(), 1);
        EXPECT_EQ(allocator.findPool(32)->getChunk(0).getFreeCount(), 128);
    }

    TEST_F(UIFSmallObjectAllocator, EverySizeInterleavedWhileTheTableGrows)
    {
        // Sizes in an order that inserts pools in front of others, so that the
        // pools move while they hold blocks; each block is filled and checked.
        std::vector<std::size_t> sizes(64);
        std::iota(sizes.begin(), sizes.end(), 1);
        std::mt19937 random(20);
        std::shuffle(sizes.begin(), sizes.end(), random);
        std::vector<std::pair<unsigned char*, std::size_t>> blocks;
        for (int round = 0; round < 3; ++round) {
            for (std::size_t size : sizes) {
                auto* block = static_cast<unsigned char*>(allocator.allocate(size));
                // The fill byte is the block's own size, 1 to 64, so a write from a block of
                // another size would show up as a foreign value.
                std::memset(block, static_cast<int>(size), size);
                blocks.emplace_back(block, size);
            }
        }
        EXPECT_EQ(allocator.getPoolCount(), 64U);
        // Block sizes must rise strictly: lowerBound looks for the first pool that is not smaller,
        // which needs a sorted table without duplicates.
        for (std::size_t i = 1; i < allocator.getPoolCount(); ++i)
            EXPECT_LT(allocator.getPool(i - 1).getBlockSize(), allocator.getPool(i).getBlockSize());
        std::shuffle(blocks.begin(), blocks.end(), random);
        for (const auto& [block, size] : blocks) {
            // Checked before the block is given back, because a free block's first byte is
            // overwritten with the index of the next free one.
            EXPECT_TRUE(std::all_of(block, block + size, [&](unsigned char b) { return b == size; })) << size;
            allocator.deallocate(block, size);
        }
        for (std::size_t i = 0; i < allocator.getPoolCount(); ++i) {
            const CUIFSizePool& pool = allocator.getPool(i);
            // Three blocks per size fit in one chunk even at 64 bytes, and that chunk is kept once
            // it is wholly free.
            ASSERT_EQ(pool.getChunkCount(), 1U);
            EXPECT_EQ(pool.getChunk(0).getFreeCount(), pool.getBlocksPerChunk());
        }
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UIFSmallObjectAllocator, TheExitCheckKeepsTheChunksThatStillHoldBlocks)
    {
        void* live = allocator.allocate(16);
        void* freed = allocator.allocate(48);
        allocator.deallocate(freed, 48);
        allocator.checkAtExit();
        EXPECT_EQ(probe.count(), 1) << "the 16-byte pool still holds a block";
        // The 48-byte chunk had survived the delete as the one free chunk a pool keeps; the exit
        // check returns that one too.
        EXPECT_EQ(chunks(48), 0U);
        ASSERT_EQ(chunks(16), 1U);
        // Released after the check, as a static object would be.
        allocator.deallocate(live, 16);
        // Still the one report from the check: a late release is an ordinary one, and the kept
        // chunk takes the block back.
        EXPECT_EQ(probe.count(), 1);
        EXPECT_EQ(allocator.findPool(16)->getChunk(0).getFreeCount(), 255);
    }

#if defined(__SANITIZE_ADDRESS__)
    // Built only with AddressSanitizer, whose report for touching poisoned memory contains
    // "use-after-poison".
    TEST(UIFSmallObjectAllocatorDeathTest, AFreedBlockIsPoisoned)
    {
        // This style starts the test program afresh for the dying statement instead of carrying on
        // in a plain fork.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(
            {
                CUIFSmallObjectAllocator allocator;
                auto* kept = static_cast<volatile unsigned char*>(allocator.allocate(40));
                auto* block = static_cast<volatile unsigned char*>(allocator.allocate(40));
                allocator.deallocate(const_cast<unsigned char*>(block), 40);
                kept[0] = block[8];
            },
            "use-after-poison");
    }
#endif

    // ---- the class-level allocations

    struct CSmall : CUIFSmallObject {
        // Virtual, so that deleting through a CSmall pointer passes operator delete the size of
        // the real object, which selects the pool.
        virtual ~CSmall() = default;
        char bytes[16] = {};
    };

    // At least 16 + 60 = 76 bytes, which puts it above the 64-byte limit while its base stays
    // below it.
    struct CLarger : CSmall {
        char more[60] = {};
    };

    TEST(UIFSmallObject, ClassesAreDeletedWithTheirOwnSize)
    {
        OSSWin32::CAssertProbe probe;
        CUIFSmallObjectAllocator& allocator = CUIFSmallObjectAllocator::getInstance();
        CSmall* small = new CSmall;
        const CUIFSizePool* pool = allocator.findPool(sizeof(CSmall));
        ASSERT_NE(pool, nullptr);
        // The process-wide allocator may already hold chunks from elsewhere, so the count is
        // compared with this one and not with a fixed number.
        const std::size_t chunksBefore = pool->getChunkCount();
        CSmall* larger = new CLarger; // over 64 bytes: the global allocator
        delete larger;
        delete small;
        // Looked up again by size, since a pool table that grows moves its pools and would leave
        // the earlier pointer dangling.
        EXPECT_EQ(allocator.findPool(sizeof(CSmall))->getChunkCount(), chunksBefore);
        EXPECT_EQ(allocator.findPool(sizeof(CLarger)), nullptr);
        EXPECT_EQ(probe.count(), 0);
    }

    // As the four large widget classes take their objects from their pools.
    class CPooledThing : public MMU::CPagedAllocation<CPooledThing> {
    public:
        virtual ~CPooledThing() = default;
        char bytes[100] = {};
    };

    // Inherits the allocation of CPooledThing, whose pool has blocks of sizeof(CPooledThing), too
    // small for this class.
    class CBiggerPooledThing : public CPooledThing {
    public:
        char more[100] = {};
    };

    TEST(UIFWidgetPool, ObjectsOfTheClassComeFromItsPool)
    {
        OSSWin32::CAssertProbe probe;
        MMU::CPagedPool& pool = CPooledThing::getPagedPool();
        EXPECT_EQ(pool.getBlockSize(), sizeof(CPooledThing));
        auto* thing = new CPooledThing;
        EXPECT_NE(pool.findPage(thing), MMU::CPagedPool::kNoPage);

        // A derived class of another size is reported and never built in a
        // block too small for it.
        CPooledThing* bigger = new CBiggerPooledThing;
        EXPECT_EQ(probe.count(), 1);
        EXPECT_EQ(pool.findPage(bigger), MMU::CPagedPool::kNoPage);
        // Writes the part that lies beyond a CPooledThing, which the object's memory must really
        // have.
        std::memset(static_cast<CBiggerPooledThing*>(bigger)->more, 0x5A, sizeof(CBiggerPooledThing::more));
        delete bigger;
        delete thing;
        // Both deletes find the right way back, the bigger object outside the pool and the other
        // into it, without a further report.
        EXPECT_EQ(probe.count(), 1);
    }

} // namespace
} // namespace UIF
