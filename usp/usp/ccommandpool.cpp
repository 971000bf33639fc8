#include "usp/usp/ccommandpool.h"

#include <new>

namespace USP {

void* CCommandPool::allocate(std::size_t size, bool heapFallback) noexcept
{
    void* block = nullptr;
    const std::int32_t limit = m_limit.load();
    if (limit < 0 || m_live.load() < limit) {
        try {
            block = m_pool.allocate(size);
        } catch (const std::bad_alloc&) {
            block = nullptr;
        }
    }
    // A heap block is one no page holds; the pool gives it back to the heap.
    if (block == nullptr && heapFallback)
        block = ::operator new(size, std::nothrow);
    if (block != nullptr)
        m_live.fetch_add(1);
    return block;
}

void CCommandPool::release(void* block)
{
    if (block == nullptr)
        return;
    m_live.fetch_sub(1);
    m_pool.release(block);
}

} // namespace USP
