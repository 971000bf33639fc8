#pragma once

#include "frame/mmu/crcptr.h"

#include <atomic>
#include <cstdint>

namespace SWCI {

// The shared count of the stitch lists: atomic, because a filled list is
// handed from the processor's thread to the user's. The last release
// deletes the list.
template <class T> class CSewStitchListCount {
public:
    void addRef() { mCount.fetch_add(1, std::memory_order_relaxed); }
    void release()
    {
        if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete static_cast<T*>(this);
    }
    std::int16_t getRefCount() const { return mCount.load(std::memory_order_relaxed); }

protected:
    CSewStitchListCount() = default;
    CSewStitchListCount(const CSewStitchListCount&) {}
    CSewStitchListCount& operator=(const CSewStitchListCount&) { return *this; }
    ~CSewStitchListCount() = default;

private:
    std::atomic<std::int16_t> mCount { 0 };
};

} // namespace SWCI
