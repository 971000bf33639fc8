#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/mmu/cuntypedmempool.h"
#include "oxf/OMEvent.h"

namespace EXMI {

// An event class that takes its instances from a pool of its own, named
// after the class (Derived::kClassName). The pool is made on first use (the
// static registration makes it before start) and checked at exit.
template <class Derived, std::uint16_t Count>
class CPooledEvent : public OMEvent {
public:
    static constexpr std::uint16_t kPoolSize = Count;

    using OMEvent::OMEvent;

    static MMU::CUntypedMemPool& getPool()
    {
        static CHolder holder;
        return holder.pool;
    }

    static void* operator new(std::size_t size) { return getPool().allocate(size); }
    static void operator delete(void* block)
    {
        if (block != nullptr)
            getPool().release(block);
    }

private:
    struct CHolder {
        CHolder() { pool.init(Count, sizeof(Derived), Derived::kClassName); }
        ~CHolder() { pool.deinit(); }
        MMU::CUntypedMemPool pool;
    };
};

} // namespace EXMI
