#pragma once

#include "parameters/pari/creadparamset.h"

#include <atomic>
#include <cstdint>

namespace SDDI {

// A counted property set: the properties of catalogue nodes and devices,
// and property filters. The last release frees it.
class CPropertySet : public PARI::CReadParamSet {
public:
    CPropertySet() = default;
    // A copy of the other set's members, counted from 0.
    explicit CPropertySet(const PARI::IParameterSet& other) { assign(other); }
    CPropertySet(const CPropertySet&) = delete;
    CPropertySet& operator=(const CPropertySet&) = delete;

    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* block) { ::operator delete(block); }

    void addRef() { mCount.fetch_add(1, std::memory_order_relaxed); }
    // Empties and frees the set with the last reference.
    void release()
    {
        if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            removeAll();
            delete this;
        }
    }
    std::uint16_t getReferenceCount() const { return mCount.load(std::memory_order_acquire); }

private:
    std::atomic<std::uint16_t> mCount { 0 };
};

} // namespace SDDI
