#pragma once

// Links between the clock, the activity accounting and the timer service
// inside the OS layer.

#include <cstdint>

namespace platform::os::detail {

// Timed waits on the virtual clock.
std::int64_t nextTimedWaitDeadlineUs();
void releaseDueTimedWaiters(std::int64_t nowUs);
void releaseAllTimedWaiters();

// The clock switched between real and virtual time.
void timerServiceClockChanged();

} // namespace platform::os::detail
