#pragma once

#include <cstdint>

namespace platform::os {

// The one clock of the process. Production reads CLOCK_MONOTONIC and
// CLOCK_REALTIME; the test mode switches to a virtual clock that starts at 0
// and moves only when a test advances it, so timeouts, timers, ticks and
// timed waits of every layer fire in order without sleeping.
class Clock {
public:
    // Monotonic time in µs: CLOCK_MONOTONIC, or the virtual time.
    static std::int64_t nowUs();
    static std::int64_t nowMs() { return nowUs() / 1000; }

    // Wall-clock time in µs since the Unix epoch: real, or the virtual epoch
    // plus nowUs().
    static std::int64_t realtimeUs();

    static bool isVirtual();

    // Switches between real and virtual time. Switching on (again) resets
    // the virtual time to 0 and the epoch to defaultVirtualEpochUs.
    static void useVirtual(bool on);
    static void setVirtualEpochUs(std::int64_t epochUs);

    // 2026-01-01 00:00:00 UTC.
    static constexpr std::int64_t defaultVirtualEpochUs = 1767225600LL * 1000000LL;

    // Moves the virtual time on by us, instant by instant: at each periodic
    // timer deadline and timed-wait deadline inside the span it lets the
    // other threads settle (Activity::settle), sets the time, runs the due
    // TimerService callbacks on the calling thread, then releases the timed
    // waiters that are due. Ends with a settle. Returns false when a settle
    // ran out of its guard (Activity::lastSettleFailure names the threads).
    // Only one thread advances at a time; ignored in real mode.
    static bool advance(std::int64_t us);
};

} // namespace platform::os
