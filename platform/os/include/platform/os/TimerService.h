#pragma once

#include <cstdint>

namespace platform::os {

// The one timer thread of the process: periodic callbacks on absolute
// deadlines of the monotonic clock, so periods do not drift. A callback that
// wakes late catches up at most 5 missed periods, then the timer
// re-synchronises (one line through reportDiagnostic). Callbacks must run short: they only
// queue events or set flags. In the virtual mode there is no thread: the
// callbacks run inside Clock::advance on the advancing thread.
class TimerService {
public:
    using Callback = void (*)(void* arg);
    using Id = std::uint64_t; // never reused; 0 is "no timer"

    // Starts the thread on first use (real mode). The first call is due one
    // period from now.
    static Id addPeriodic(std::uint32_t periodMs, Callback cb, void* arg);
    // After it returns the callback is not running and will not run again
    // (from inside the callback itself it only stops further calls).
    static void remove(Id id);

    // Kernel id of the timer thread (0 before it runs, and in virtual mode).
    static std::uint32_t threadId();
    // Recorded priority of the timer thread (best effort on the OS side).
    static bool setPriority(int osPriority);
    static int priority();

    // Removes every timer and ends the thread; the service starts again on
    // the next addPeriodic. Never call it from a callback.
    static void shutdown();

    // For Clock::advance: earliest deadline of a virtual timer, kNoDeadline
    // INT64_MAX when none; and running every callback due at or before nowUs.
    static std::int64_t nextVirtualDeadlineUs();
    static void runDueVirtual(std::int64_t nowUs);
};

} // namespace platform::os
