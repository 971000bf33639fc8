#pragma once

#include "frame/mmu/cpagedpool.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace USP {

// The paged pool of one command class, with the count of the blocks taken
// from it. Made once per class and never taken down: commands in static
// objects may go back at exit.
class CCommandPool {
public:
    explicit CCommandPool(std::size_t blockSize)
        : mPool(static_cast<std::uint32_t>(blockSize))
    {
    }
    CCommandPool(const CCommandPool&) = delete;
    CCommandPool& operator=(const CCommandPool&) = delete;

    // A block of the pool. When the pool cannot grow: with heapFallback a
    // block from the heap, else null.
    void* allocate(std::size_t size, bool heapFallback) noexcept;
    void release(void* block);

    MMU::CPagedPool& getPagedPool() { return mPool; }
    std::int32_t getLiveCount() const { return mLive.load(); }
    // For tests: with that many blocks taken the pool cannot grow; -1 lifts
    // the limit.
    void limitForTest(std::int32_t blocks) { mLimit.store(blocks); }

private:
    MMU::CPagedPool mPool;
    std::atomic<std::int32_t> mLive { 0 };
    std::atomic<std::int32_t> mLimit { -1 };
};

} // namespace USP
