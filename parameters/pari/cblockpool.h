#pragma once

#include "frame/mmu/cuntypedmempool.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace PARI {

// The fixed pool of a class whose objects are referred to by their 16-bit
// block index. Made once and never taken down: counted objects in static
// objects of any module may go back while the process exits. A request the
// pool cannot serve takes the heap, and such a block has no index.
class CBlockPool {
public:
    CBlockPool(std::uint32_t count, std::uint32_t blockSize, const char* name);
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    // A size other than the block size is served from the heap.
    void* allocate(std::size_t size);
    void release(void* block) { m_pool.release(block); }
    std::uint16_t indexOf(const void* block) const { return m_pool.indexOf(block); }
    void* blockAt(std::uint16_t index) const { return m_pool.blockAt(index); }
    MMU::CUntypedMemPool& get() { return m_pool; }

    // For tests: once that many blocks are taken, requests take the heap as
    // if the pool were exhausted; -1 lifts the limit.
    void limitForTest(std::int32_t blocks) { m_limit.store(blocks); }

private:
    MMU::CUntypedMemPool m_pool;
    std::atomic<std::int32_t> m_limit{-1};
};

} // namespace PARI
