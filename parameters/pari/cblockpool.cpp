#include "parameters/pari/cblockpool.h"

#include <new>

namespace PARI {

CBlockPool::CBlockPool(std::uint32_t count, std::uint32_t blockSize, const char* name)
{
    m_pool.init(count, blockSize, name);
}

void* CBlockPool::allocate(std::size_t size)
{
    const std::int32_t limit = m_limit.load(std::memory_order_relaxed);
    if (size != m_pool.getBlockSize() || (limit >= 0 && m_pool.getUsedCount() >= limit))
        return ::operator new(size);
    return m_pool.allocate();
}

} // namespace PARI
