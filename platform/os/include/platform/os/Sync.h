#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform::os {

// The OS services' one process lock: the block pools' ring steps and the
// 16-bit shared counts take it. Recursive, as the critical section it stands
// in for.
std::recursive_mutex& processLock();

// Interlocked 32-bit steps; each answers the new value.
inline std::int32_t interlockedIncrement(std::atomic<std::int32_t>& counter)
{
    return counter.fetch_add(1, std::memory_order_acq_rel) + 1;
}
inline std::int32_t interlockedDecrement(std::atomic<std::int32_t>& counter)
{
    return counter.fetch_sub(1, std::memory_order_acq_rel) - 1;
}

} // namespace platform::os
