#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/mmu/cpagedpool.h"
#include "frame/ossi/ossiassert.h"

namespace MMU {

// Class-level allocation from a paged pool of the class's own, for objects
// made and let go of all the time (one per line, per datagram, per command):
//
//   class CSpdReader : public BTI::ITypedReader, public MMU::CPagedAllocation<CSpdReader> {
//
// The pool (getPagedPool(), for the static registration's "paged" rows)
// grows with the objects alive and raises no alarm; it is made on first use
// and never destroyed, as such objects may still go during the exit. A
// class derived from T and larger than it is a fault of the program: the
// pool asserts and serves it from the heap. A class whose record is fixed
// names it as kPoolFile and kPoolLine.
template <class T> class CPagedAllocation {
public:
    static CPagedPool& getPagedPool()
    {
        static CPagedPool* pool = new CPagedPool(static_cast<std::uint32_t>(sizeof(T)));
        return *pool;
    }

    static void* operator new(std::size_t size)
    {
        // Reported under the class's record (kPoolFile, kPoolLine) where it
        // has one, and served from the heap as the pool would.
        if constexpr (requires { T::kPoolFile; T::kPoolLine; }) {
            if (size != sizeof(T)) {
                ::OSSI::assertFailed(T::kPoolFile, T::kPoolLine);
                return ::operator new(size);
            }
        }
        return getPagedPool().allocate(size);
    }
    static void operator delete(void* block) { getPagedPool().release(block); }

protected:
    CPagedAllocation() = default;
    ~CPagedAllocation() = default;
};

} // namespace MMU
