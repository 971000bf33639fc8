#pragma once

#include "frame/mmu/cpagedpool.h"
#include "trace/tcsi/cobservablelong.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace UEPExp {

// Where stitch points come from: a ceiling of points in use, so that a large
// design cannot exhaust the heap the machine shares. Dynamic mode takes
// blocks from a paged pool and checks the ceiling once every 1000
// allocations; free-list mode preallocates the ceiling.
class CStitchCoordPool {
public:
    static constexpr std::int32_t kLimit = 600000;
    static constexpr std::int32_t kCheckInterval = 1000;
    // Heap bytes counted for one point by the free estimate.
    static constexpr std::uint32_t kBytesPerPoint = 26;
    // Heap size and bytes in use; the OS services' figures unless replaced.
    using HeapFiguresFn = void (*)(std::uint32_t& heapSize, std::uint32_t& inUse);

    explicit CStitchCoordPool(bool dynamic = true, std::int32_t limit = kLimit);
    ~CStitchCoordPool();
    CStitchCoordPool(const CStitchCoordPool&) = delete;
    CStitchCoordPool& operator=(const CStitchCoordPool&) = delete;

    // The process-wide pool of every design.
    static CStitchCoordPool& getInstance();

    // A block for one point, or null when refused.
    void* allocate();
    void release(void* block);
    // How many points can still be allocated; stored as "FreeStitches".
    std::int32_t estimateFreeCount();
    // min((heap - inUse - heap/10) / 26, limit - used), the first part 0 when negative.
    static std::int32_t estimateFree(
        std::uint32_t heapSize, std::uint32_t heapInUse, std::int32_t used, std::int32_t limit);

    std::int32_t getUsedCount() const { return mUsed.value.load(); }
    bool isOutOfMemory() const { return mOutOfMemory; }
    bool isDynamic() const { return mDynamic; }
    std::int32_t getLimit() const { return mLimit; }

    // Null goes back to the OS services' figures (none: no heap, so 0 free).
    void setHeapFigures(HeapFiguresFn figures) { mHeapFigures = figures; }

    // The block size of one point.
    static std::uint32_t getBlockSize();

private:
    bool mDynamic;
    bool mOutOfMemory = false;
    std::int32_t mLimit;
    std::int32_t mAllocations = 0;
    HeapFiguresFn mHeapFigures = nullptr;
    TCSI::CObservableLong mUsed;
    TCSI::CObservableLong mFree;
    std::unique_ptr<MMU::CPagedPool> mPaged;
    // Free-list mode: the storage and the free entries.
    std::vector<unsigned char> mStorage;
    std::vector<void*> mFreeList;
};

} // namespace UEPExp
