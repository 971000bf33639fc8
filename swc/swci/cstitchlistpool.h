#pragma once

#include "frame/mmu/cpagedpool.h"
#include "frame/ossi/ossiassert.h"

#include <cstddef>
#include <new>

namespace SWCI {

// Every stitch-list class comes from a paged pool of its own, with blocks
// of its own size; a larger (derived) object is a program error and takes
// the heap.
template <class T> class CStitchListPool {
public:
    static void* operator new(std::size_t size)
    {
        ZEL_ASSERT(size == sizeof(T));
        if (size != sizeof(T))
            return ::operator new(size);
        return getPagedPool().allocate();
    }
    // A block no page holds goes back to the heap.
    static void operator delete(void* block) { getPagedPool().release(block); }

    static MMU::CPagedPool& getPagedPool()
    {
        // Never taken down: lists held by static objects may go back at exit.
        static MMU::CPagedPool* const pool = new MMU::CPagedPool(sizeof(T));
        return *pool;
    }
};

} // namespace SWCI
