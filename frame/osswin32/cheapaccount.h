#pragma once

#include <atomic>
#include <cstdint>

#include "frame/ossi/iosservicemgr.h"

namespace OSSWin32 {

// Heap figures of the system: bytes up to the baseline are the run-time's own
// share; the part above it counts against the heap budget.
inline constexpr std::uint64_t kHeapBaseline = 12000000;
inline constexpr std::uint64_t kHeapAlarmThreshold = 46000000;
inline constexpr std::uint32_t kHeapSize = 50176000;

// The running count of requested heap bytes and the part above the baseline
// as last seen while the total was above it. Lock-free (64-bit atomics), so
// every allocating thread may count; the heap-usage callback runs on the
// allocating thread and is not entered again from inside itself.
// Header-only: the replacement of the global allocator uses it before any
// other part of the system exists.
class CHeapAccount {
public:
    constexpr CHeapAccount() = default;

    void allocated(std::uint64_t size)
    {
        const std::uint64_t total = mTotal.fetch_add(size, std::memory_order_relaxed) + size;
        if (total <= kHeapBaseline)
            return;
        const std::uint64_t part = total - kHeapBaseline;
        mPart.store(part, std::memory_order_relaxed);
        if (part <= kHeapAlarmThreshold)
            return;
        OSSI::HeapUsageCallback callback = OSSI::getHeapUsageCallback();
        if (callback == nullptr || tlsInCallback)
            return;
        tlsInCallback = true;
        callback(kHeapSize, clamp(part));
        tlsInCallback = false;
    }

    void released(std::uint64_t size)
    {
        const std::uint64_t total = mTotal.fetch_sub(size, std::memory_order_relaxed) - size;
        if (total > kHeapBaseline)
            mPart.store(total - kHeapBaseline, std::memory_order_relaxed);
    }

    std::uint64_t getTotal() const { return mTotal.load(std::memory_order_relaxed); }
    std::uint64_t getPart() const { return mPart.load(std::memory_order_relaxed); }
    // The part as the 32-bit figure the heap queries report.
    std::uint32_t getUsedAboveBaseline() const { return clamp(getPart()); }

    // The account the global allocator keeps.
    static CHeapAccount& global() { return gGlobal; }

private:
    static std::uint32_t clamp(std::uint64_t value)
    {
        return value > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(value);
    }

    std::atomic<std::uint64_t> mTotal { 0 };
    std::atomic<std::uint64_t> mPart { 0 };

    static inline thread_local bool tlsInCallback = false;
    static CHeapAccount gGlobal;
};

inline constinit CHeapAccount CHeapAccount::gGlobal {};

} // namespace OSSWin32
