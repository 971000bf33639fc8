#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/mmu/cpooledclass.h"
#include "frame/ossi/ossiassert.h"

namespace UIF {

// A widget's pool of its own (MMU::CPooledClass). A request of another size
// than T's is a class derived without a pool of its own: besides taking the
// heap, it is reported with T::kPoolFile and T::kPoolLine.
template <class T, std::uint16_t PoolSize> class CUIFPooledAllocation : public MMU::CPooledClass<T, PoolSize> {
public:
    static void* operator new(std::size_t size)
    {
        if (size != sizeof(T))
            ::OSSI::assertFailed(T::kPoolFile, T::kPoolLine);
        return MMU::CPooledClass<T, PoolSize>::operator new(size);
    }
    using MMU::CPooledClass<T, PoolSize>::operator delete;

protected:
    CUIFPooledAllocation() = default;
    ~CUIFPooledAllocation() = default;
};

} // namespace UIF
