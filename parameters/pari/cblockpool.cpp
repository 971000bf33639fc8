/*
 * Serves requests of exactly the block size from the pool and other sizes from the heap.
 */
#include "parameters/pari/cblockpool.h"

#include <new>

namespace PARI {

CBlockPool::CBlockPool(std::uint32_t count, std::uint32_t blockSize, const char* name)
{
    mPool.init(count, blockSize, name);
}

void* CBlockPool::allocate(std::size_t size)
{
    const std::int32_t limit = mLimit.load(std::memory_order_relaxed);
    // With a limit of 2 and two blocks in use, the third request takes the heap; -1 skips the
    // count.
    if (size != mPool.getBlockSize() || (limit >= 0 && mPool.getUsedCount() >= limit))
        return ::operator new(size);
    return mPool.allocate();
}

} // namespace PARI
