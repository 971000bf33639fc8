#pragma once

#include "frame/mmu/cuntypedmempool.h"
#include "frame/ossi/ossiassert.h"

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
    void release(void* block) { mPool.release(block); }
    std::uint16_t indexOf(const void* block) const { return mPool.indexOf(block); }
    void* blockAt(std::uint16_t index) const { return mPool.blockAt(index); }
    MMU::CUntypedMemPool& get() { return mPool; }

    // For tests: once that many blocks are taken, requests take the heap as
    // if the pool were exhausted; -1 lifts the limit.
    void limitForTest(std::int32_t blocks) { mLimit.store(blocks); }

private:
    MMU::CUntypedMemPool mPool;
    std::atomic<std::int32_t> mLimit { -1 };
};

// The class-level allocation of T from its own block pool of T::kPoolSize
// blocks named T::kPoolName, and the 16-bit handles of its objects.
template <class T> class CPooledBlocks {
public:
    static constexpr std::uint16_t kNoHandle = 0xFFFF;

    static void* operator new(std::size_t size)
    {
        // A larger derived class is a fault of the program: reported under
        // the class's record (kPoolFile, kPoolLine) where it has one.
        if constexpr (requires { T::kPoolFile; T::kPoolLine; }) {
            if (size != sizeof(T))
                ::OSSI::assertFailed(T::kPoolFile, T::kPoolLine);
        } else {
            ZEL_ASSERT(size == sizeof(T));
        }
        return pool().allocate(size);
    }
    static void operator delete(void* block) { pool().release(block); }
    static MMU::CUntypedMemPool& getPool() { return pool().get(); }
    // For tests: once that many blocks are taken, further objects come from
    // the heap as if the pool were exhausted; -1 lifts the limit.
    static void limitPoolForTest(std::int32_t blocks) { pool().limitForTest(blocks); }

    // The block index in the pool, kNoHandle for an object outside it.
    std::uint16_t getHandle() const { return pool().indexOf(static_cast<const T*>(this)); }
    // Null for kNoHandle.
    static T* fromHandle(std::uint16_t handle) { return static_cast<T*>(pool().blockAt(handle)); }

private:
    static CBlockPool& pool()
    {
        static CBlockPool* const thePool = new CBlockPool(T::kPoolSize, sizeof(T), T::kPoolName);
        return *thePool;
    }
};

} // namespace PARI
