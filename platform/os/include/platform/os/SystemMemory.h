#pragma once

// Memory the machine keeps outside its heap (the display's frame memory),
// taken from the system directly: the simulator's global allocator counts
// every heap byte against the machine's heap budget, which this memory is
// not part of.

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace platform::os {

template <class T> struct SystemAllocator {
    using value_type = T;

    SystemAllocator() = default;
    template <class U> SystemAllocator(const SystemAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        if (void* p = std::calloc(n, sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }

    template <class U> bool operator==(const SystemAllocator<U>&) const noexcept { return true; }
};

// A buffer of the system's memory.
template <class T> using SystemVector = std::vector<T, SystemAllocator<T>>;

} // namespace platform::os
