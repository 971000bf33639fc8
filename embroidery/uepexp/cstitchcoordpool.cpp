/*
 * Hands out and takes back the memory of stitch points while counting those in use; CStitchCoord's
 * operator new and delete at the end route every point through the one shared instance. A pool
 * works either on a paged pool with a ceiling tested now and then, or on a preallocated free list
 * whose size is the ceiling. The mode is fixed at construction, and allocate, release and the free
 * estimate each branch on it.
 */
#include "embroidery/uepexp/cstitchcoordpool.h"

#include "embroidery/uepexp/cstitchcoord.h"
#include "embroidery/uepexp/uepexptrace.h"
#include "frame/ossi/iosservicemgr.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <cstring>

namespace UEPExp {

std::uint32_t CStitchCoordPool::getBlockSize() { return static_cast<std::uint32_t>(sizeof(CStitchCoord)); }

CStitchCoordPool::CStitchCoordPool(bool dynamic, std::int32_t limit)
    : mDynamic(dynamic)
    , mLimit(limit)
    , mUsed("UsedStitches", getTraceArea(), 0)
    , mFree("FreeStitches", getTraceArea(), limit)
{
    if (mDynamic) {
        mPaged = std::make_unique<MMU::CPagedPool>(getBlockSize());
        return;
    }
    const std::size_t size = getBlockSize();
    mStorage.resize(size * static_cast<std::size_t>(std::max(limit, 0)));
    mFreeList.reserve(mStorage.size() / size);
    // Filled from the top down, so that allocate, which takes from the back, starts with the
    // lowest block. mStorage must not be resized afterwards, as the list points into it.
    for (std::size_t i = mStorage.size() / size; i > 0; --i)
        mFreeList.push_back(mStorage.data() + (i - 1) * size);
}

CStitchCoordPool::~CStitchCoordPool() = default;

CStitchCoordPool& CStitchCoordPool::getInstance()
{
    static CStitchCoordPool pool;
    return pool;
}

void* CStitchCoordPool::allocate()
{
    void* block = nullptr;
    if (mDynamic) {
        ++mAllocations;
        if (!mOutOfMemory) {
            // The ceiling is tested on the 1001st call and the counter restarts, so the number in
            // use can pass the limit by up to 1000.
            if (mAllocations > kCheckInterval) {
                mAllocations = 0;
                if (mUsed.value.load() >= mLimit) {
                    traceText(TCSI::eTraceError, "Allocate UEPExp::CStitchCoord failed! Not enough Memory!");
                    // From here on dynamic mode refuses at once, until release brings the count
                    // below the limit.
                    mOutOfMemory = true;
                } else {
                    block = mPaged->allocate();
                }
            } else {
                block = mPaged->allocate();
            }
        }
    } else if (!mFreeList.empty()) {
        block = mFreeList.back();
        mFreeList.pop_back();
    }
    if (block == nullptr) {
        traceText(TCSI::eTraceWarning, "Could not clone Stitch!");
        return nullptr;
    }
    mUsed.value.fetch_add(1);
    return block;
}

void CStitchCoordPool::release(void* block)
{
    if (block == nullptr)
        return;
    // fetch_sub returns the old value, so 1 is taken off again to get the count after this
    // release.
    const std::int32_t used = mUsed.value.fetch_sub(1) - 1;
    if (mDynamic) {
        mPaged->release(block);
        if (used < mLimit)
            mOutOfMemory = false;
    } else {
        mFreeList.push_back(block);
    }
}

std::int32_t CStitchCoordPool::estimateFree(
    std::uint32_t heapSize, std::uint32_t heapInUse, std::int32_t used, std::int32_t limit)
{
    // Signed 64-bit arithmetic keeps the difference from wrapping when more is in use than fits. A
    // heap of 1,000,000 with 400,000 in use leaves 500,000 after the tenth held back, or 19,230
    // points at 26 bytes.
    const std::int64_t spare = std::max<std::int64_t>(
        0, std::int64_t { heapSize } - std::int64_t { heapInUse } - std::int64_t { heapSize } / 10);
    const std::int64_t byHeap = spare / kBytesPerPoint;
    return static_cast<std::int32_t>(std::min<std::int64_t>(byHeap, std::int64_t { limit } - used));
}

std::int32_t CStitchCoordPool::estimateFreeCount()
{
    std::int32_t estimate = 0;
    if (mDynamic) {
        std::uint32_t heapSize = 0;
        std::uint32_t inUse = 0;
        if (mHeapFigures != nullptr)
            mHeapFigures(heapSize, inUse);
        else if (OSSI::hasInstance())
            OSSI::getInstance()->getHeapUsage(heapSize, inUse);
        estimate = estimateFree(heapSize, inUse, mUsed.value.load(), mLimit);
    } else {
        // Free-list mode needs no estimate: the list length is exact.
        estimate = static_cast<std::int32_t>(mFreeList.size());
    }
    mFree.value.store(estimate);
    return estimate;
}

void* CStitchCoord::operator new(std::size_t size) noexcept
{
    // Nothing derives from a stitch point: every block has its size.
    ZEL_ASSERT(size == sizeof(CStitchCoord));
    if (size != sizeof(CStitchCoord))
        return nullptr;
    return CStitchCoordPool::getInstance().allocate();
}

// Blocks go back to the shared instance, so only points that came from it may be deleted.
void CStitchCoord::operator delete(void* block) { CStitchCoordPool::getInstance().release(block); }

void CStitchCoord::getPosition(std::uint32_t& x, std::uint32_t& y) const
{
    // Passes the bits of the floats, not converted numbers: 1.0F arrives as 0x3F800000, and the
    // caller has to copy the bits back into a float.
    std::memcpy(&x, &mX, sizeof x);
    std::memcpy(&y, &mY, sizeof y);
}

} // namespace UEPExp
