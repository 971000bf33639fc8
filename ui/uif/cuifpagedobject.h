#pragma once

#include <cstddef>

#include "frame/mmu/cpagedpool.h"

namespace UIF {

// The class-level allocation of the widget classes that screens create by
// the hundred: every object of Derived comes from one paged pool whose block
// size is the object size of Derived (the static registration makes it
// before start for the classes of its table). A derived class of another
// size is reported and served by the global allocator, and its delete goes
// back there; clones allocate the same way.
//
//   class CUIFPanel : public CUIFWidget, public CUIFPagedObject<CUIFPanel> { ... };
template <class Derived>
class CUIFPagedObject {
public:
    static MMU::CPagedPool& getPagedPool()
    {
        static MMU::CPagedPool* pool = new MMU::CPagedPool(sizeof(Derived));
        return *pool;
    }

    static void* operator new(std::size_t size) { return getPagedPool().allocate(size); }
    static void operator delete(void* block, std::size_t) { getPagedPool().release(block); }

protected:
    CUIFPagedObject() = default;
    ~CUIFPagedObject() = default;
};

} // namespace UIF
