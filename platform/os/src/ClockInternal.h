#pragma once

// Links between the clock, the activity accounting and the timer service
// inside the OS layer.

#include <atomic>
#include <cstdint>

namespace platform::os::detail {

// Where the layers' waiting threads sleep: the kernel's wait on a word. A
// condition variable would do, but it takes its mutex back marked as
// contended, so that every wake-up pays a second system call to unlock it.
// parkWhile sleeps while word holds expected, until deadlineUs (steady clock
// µs, kNoDeadline for none); false when the deadline has passed. It may
// return early: the caller checks its word again.
bool parkWhile(const std::atomic<std::uint32_t>& word, std::uint32_t expected, std::int64_t deadlineUs);
void unparkOne(std::atomic<std::uint32_t>& word);

// Timed waits on the virtual clock.
std::int64_t nextTimedWaitDeadlineUs();
void releaseDueTimedWaiters(std::int64_t nowUs);
void releaseAllTimedWaiters();

// The clock switched between real and virtual time.
void timerServiceClockChanged();

} // namespace platform::os::detail
