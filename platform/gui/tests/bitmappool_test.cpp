/*
 * Checks the bitmap pool's placement, merging and fallback to the heap, then the size limits and
 * storage of the bitmaps built on it. Most pool tests use a small pool of their own, so block
 * positions can be worked out by hand. Hooks supply the evidence: one records allocations and
 * releases, the other is asked to free memory when a request does not fit. The last test works on
 * the shared instance and compares its free bytes before and after.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "peg/PegBitmap.h"
#include "peg/PegBitmapPool.h"

namespace {

// The hook captures this, so a recorder must stay in place while a pool may still call it.
struct Recorder {
    std::vector<std::pair<int, std::size_t>> events;
    PegBitmapPool::EventHook hook()
    {
        return [this](int kind, std::size_t size) { events.emplace_back(kind, size); };
    }
};

TEST(PegBitmapPool, FirstFitAlignedAndCoalesced)
{
    PegBitmapPool pool(1024);
    Recorder r;
    pool.setEventHook(r.hook());
    void* a = pool.allocate(100); // 112 with alignment
    void* b = pool.allocate(16);
    void* c = pool.allocate(200);
    ASSERT_TRUE(a && b && c);
    for (void* p : { a, b, c }) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
        EXPECT_TRUE(pool.inPool(p));
    }
    // The blocks lie back to back: 100 rounds up to 112, the next multiple of 16, with no header
    // in between.
    EXPECT_EQ(static_cast<std::uint8_t*>(b) - static_cast<std::uint8_t*>(a), 112);
    pool.release(a);
    pool.release(b); // joins a's block: 128 bytes free at the start
    // 120 rounds up to 128, exactly the 112 + 16 just joined. Without joining, the request would
    // be served from the space behind c and d would differ from a.
    void* d = pool.allocate(120);
    EXPECT_EQ(d, a);
    pool.release(c);
    pool.release(d);
    EXPECT_EQ(pool.largestFree(), 1024u);
    // Events carry the rounded size, not the 100 asked for.
    EXPECT_EQ(r.events.front(), (std::pair<int, std::size_t> { PegBitmapPool::poolAllocated, 112 }));
    EXPECT_EQ(r.events.back().first, PegBitmapPool::poolReleased);
    EXPECT_EQ(pool.allocate(0), nullptr);
}

TEST(PegBitmapPool, NeedMemoryHookIsAskedUntilThereIsRoomThenTheHeapServes)
{
    PegBitmapPool pool(256);
    Recorder r;
    pool.setEventHook(r.hook());
    // Four blocks of 64 fill the 256 bytes completely.
    std::vector<void*> held = { pool.allocate(64), pool.allocate(64), pool.allocate(64), pool.allocate(64) };
    std::vector<std::size_t> asked;
    pool.setNeedMemoryHook([&](std::size_t size) {
        asked.push_back(size);
        if (held.empty())
            return false;
        pool.release(held.back()); // frees one picture a call, as the provider cache does
        held.pop_back();
        return true;
    });
    void* big = pool.allocate(128);
    // The first call frees the last 64 bytes, which is too little; the second frees the neighbour,
    // and the joined 128 bytes serve the request.
    EXPECT_EQ(asked, (std::vector<std::size_t> { 128, 128 }));
    EXPECT_TRUE(pool.inPool(big));

    // Nothing left to free: the hook says so and the heap serves.
    held.clear();
    r.events.clear();
    void* more = pool.allocate(200);
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(pool.inPool(more));
    // The hook is told the rounded size: 200 becomes 208, 13 times 16.
    EXPECT_EQ(asked.back(), 208u);
    EXPECT_EQ(pool.heapBlocks(), 1u);
    pool.release(more);
    EXPECT_EQ(r.events,
        (std::vector<std::pair<int, std::size_t>> {
            { PegBitmapPool::heapAllocated, 208 }, { PegBitmapPool::heapReleased, 208 } }));
    EXPECT_EQ(pool.heapBlocks(), 0u);
    EXPECT_FALSE(pool.resize(512)); // a block is still out
}

TEST(PegBitmapPool, AHookThatFreesNothingDoesNotHang)
{
    PegBitmapPool pool(64);
    int asked = 0;
    // The hook claims success without freeing a byte, and 128 bytes can never fit a pool of 64.
    // The pool must stop asking on its own, well before the hook's own limit ends the loop.
    pool.setNeedMemoryHook([&](std::size_t) { return ++asked < 100000; });
    void* p = pool.allocate(128);
    ASSERT_NE(p, nullptr);
    EXPECT_LT(asked, 100000);
    pool.release(p);
}

TEST(PegBitmap, SizeLimitsOfPicturesFromOutside)
{
    // A side may reach 4096 and the area 4194304 pixels: 4096 x 1024 and 2048 x 2048 hit that
    // exactly, while 2049 x 2048 is 2048 pixels over.
    const struct {
        long long w, h;
        bool fits;
    } cases[] = { { 1, 1, true }, { 4096, 1024, true }, { 2048, 2048, true }, { 4097, 1, false }, { 1, 4097, false },
        { 2049, 2048, false }, { 0, 5, false }, { 5, -1, false }, { 65535, 65535, false } };
    for (const auto& c : cases)
        EXPECT_EQ(PegBitmap::fits(c.w, c.h), c.fits) << c.w << " x " << c.h;
}

TEST(PegBitmap, RecordsOfEveryDepthComeFromThePool)
{
    PegBitmapPool& pool = PegBitmapPool::instance();
    // The instance is shared by the whole process, so the test looks for no change rather than for
    // an empty pool.
    const std::size_t before = pool.freeBytes();
    for (int bpp : { 1, 2, 4, 8, 16, 24, 32 }) {
        PegBitmap* b = PegBitmap::create(bpp, 7, 3);
        ASSERT_NE(b, nullptr);
        // Rows are rounded up to whole bytes: 7 pixels take 1 byte at 1 bit, 4 at 4 bits and 21 at
        // 24 bits.
        EXPECT_EQ(b->rowBytes(), (7u * bpp + 7) / 8);
        EXPECT_TRUE(pool.inPool(b->pixels));
        PegBitmap::destroy(b);
    }
    EXPECT_EQ(pool.freeBytes(), before);
    PegBitmap* h = PegBitmap::create(32, 4, 4, PegBitmap::Storage::heap);
    EXPECT_FALSE(pool.inPool(h->pixels));
    PegBitmap::destroy(h);
    EXPECT_EQ(PegBitmap::create(32, 0, 4), nullptr);
}

} // namespace
