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

// A word one thread sleeps on until another thread changes it: the kernel's
// wait on a word, the layers' way to sleep. A condition variable would do,
// but its waiter takes the mutex back marked as contended, so that every
// wake-up pays a second system call to unlock it. The sleeper reads value()
// under its own lock while its condition is false, lets the lock go and
// sleeps; whoever makes the condition true, under that lock, rings after it.
class WakeWord {
public:
    std::uint32_t value() const { return mWord.load(std::memory_order_acquire); }
    // While the word still holds seen; it may return early, so the caller
    // checks its condition again.
    void sleepWhile(std::uint32_t seen) const;
    // Changes the word and wakes its sleeper.
    void ring();

private:
    std::atomic<std::uint32_t> mWord { 0 };
};

} // namespace platform::os
