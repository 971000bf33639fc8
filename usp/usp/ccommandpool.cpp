#include "usp/usp/ccommandpool.h"

#include <new>

namespace USP {

void* CCommandPool::allocate(std::size_t size, bool heapFallback) noexcept
{
    void* block = nullptr;
    const std::int32_t limit = mLimit.load();
    if (limit < 0 || mLive.load() < limit) {
        try {
            block = mPool.allocate(size);
        } catch (const std::bad_alloc&) {
            block = nullptr;
        }
    }
    // A heap block is one no page holds; the pool gives it back to the heap.
    if (block == nullptr && heapFallback)
        block = ::operator new(size, std::nothrow);
    if (block != nullptr)
        mLive.fetch_add(1);
    return block;
}

void CCommandPool::release(void* block)
{
    if (block == nullptr)
        return;
    mLive.fetch_sub(1);
    mPool.release(block);
}

} // namespace USP
