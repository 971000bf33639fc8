#pragma once

// The class-level allocation of a class from a pool of its own, named after
// the class (Derived::kClassName): the pool is made on first use or by the
// static registration and checked at exit. Events take it through
// MMU::CTypedEvent; other pooled classes derive from it:
//
//   class CStepperCmdMove : public UHDI::IStepperCmd, public MMU::CPooledClass<CStepperCmdMove, 32> {
//   public:
//       static constexpr const char* kClassName = "CStepperCmdMove";
//       ...
//   };
//
// A request for another size than the class's (a derived class) takes the
// heap; the pool gives such blocks back to the heap.

#include "frame/mmu/cuntypedmempool.h"

#include <cstddef>
#include <cstdint>

namespace MMU {

template <class Derived, std::uint16_t PoolSize> class CPooledClass {
public:
    static_assert(PoolSize > 0, "a pooled class has a pool of at least one block");
    static_assert(PoolSize <= CUntypedMemPool::kMaxCount, "a pool holds at most 65533 blocks");

    static constexpr std::uint16_t kPoolSize = PoolSize;

    static CUntypedMemPool& getPool()
    {
        static CHolder holder;
        return holder.pool;
    }
    // Objects of the class taken from the pool and not yet given back.
    static std::int32_t getWaitingCount() { return getPool().getUsedCount(); }

    // A block of the pool; the heap once the pool is exhausted.
    static void* operator new(std::size_t size) { return getPool().allocate(size); }
    static void operator delete(void* block) { getPool().release(block); }

private:
    struct CHolder {
        CHolder() { pool.init(PoolSize, static_cast<std::uint32_t>(sizeof(Derived)), Derived::kClassName); }
        ~CHolder() { pool.deinit(); }
        CUntypedMemPool pool;
    };
};

} // namespace MMU
