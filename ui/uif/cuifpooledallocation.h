#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/mmu/cuntypedmempool.h"
#include "frame/ossi/ossiassert.h"

namespace UIF {

// Class-level allocation from a fixed pool of the class's own, of
// T::kPoolSize blocks (a full pool lends from the heap). A request of
// another size than T's is a class derived without a pool of its own: it
// is reported with T::kPoolFile and T::kPoolLine and served from the heap.
template <class T> class CUIFPooledAllocation {
public:
    static MMU::CUntypedMemPool& getPool()
    {
        static CHolder holder;
        return holder.pool;
    }

    static void* operator new(std::size_t size)
    {
        if (size != sizeof(T))
            ::OSSI::assertFailed(T::kPoolFile, T::kPoolLine);
        return getPool().allocate(size);
    }
    static void operator delete(void* block) { getPool().release(block); }

protected:
    CUIFPooledAllocation() = default;
    ~CUIFPooledAllocation() = default;

private:
    struct CHolder {
        CHolder() { pool.init(T::kPoolSize, static_cast<std::uint32_t>(sizeof(T)), T::kPoolName); }
        ~CHolder() { pool.deinit(); }
        MMU::CUntypedMemPool pool;
    };
};

} // namespace UIF
