/*
 * Serves time in microseconds either from the kernel's clocks or from a virtual counter, chosen by
 * one atomic flag. In virtual mode wall time is the epoch plus the counter, so both readings
 * advance together. Advancing stops at one deadline after another, running due timers and
 * releasing due waiters at each stop, before the counter takes the requested time.
 */
#include "platform/os/Clock.h"

#include <atomic>
#include <ctime>

#include "ClockInternal.h"
#include "platform/os/Activity.h"
#include "platform/os/TimerService.h"

namespace platform::os {
namespace {

    constinit std::atomic<bool> g_virtual { false };
    constinit std::atomic<std::int64_t> g_virtualNowUs { 0 };
    constinit std::atomic<std::int64_t> g_virtualEpochUs { Clock::defaultVirtualEpochUs };

    std::int64_t readUs(clockid_t id)
    {
        timespec ts {};
        clock_gettime(id, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    }

} // namespace

std::int64_t Clock::nowUs()
{
    if (g_virtual.load(std::memory_order_acquire))
        return g_virtualNowUs.load(std::memory_order_acquire);
    return readUs(CLOCK_MONOTONIC);
}

std::int64_t Clock::realtimeUs()
{
    if (g_virtual.load(std::memory_order_acquire))
        return g_virtualEpochUs.load(std::memory_order_acquire) + g_virtualNowUs.load(std::memory_order_acquire);
    return readUs(CLOCK_REALTIME);
}

bool Clock::isVirtual() { return g_virtual.load(std::memory_order_acquire); }

void Clock::useVirtual(bool on)
{
    if (on) {
        // Both values are reset before the flag is published, so a reader that sees the flag newly
        // set does not pick up a counter from an earlier virtual run.
        g_virtualNowUs.store(0, std::memory_order_release);
        g_virtualEpochUs.store(defaultVirtualEpochUs, std::memory_order_release);
    }
    const bool was = g_virtual.exchange(on, std::memory_order_acq_rel);
    if (was != on) {
        // Waiters and timers measured against the other clock start over.
        detail::releaseAllTimedWaiters();
        detail::timerServiceClockChanged();
    }
}

void Clock::setVirtualEpochUs(std::int64_t epochUs) { g_virtualEpochUs.store(epochUs, std::memory_order_release); }

bool Clock::advance(std::int64_t us)
{
    if (!isVirtual() || us < 0)
        return true;
    const std::int64_t target = g_virtualNowUs.load() + us;
    bool ok = true;
    for (;;) {
        // Settling comes first in every round, because work woken at the previous stop may have
        // set new deadlines. The call stands left of "&& ok", so it still runs after an earlier
        // failure.
        ok = Activity::settle(Activity::settleGuard()) && ok;
        std::int64_t next = TimerService::nextVirtualDeadlineUs();
        const std::int64_t waitDue = detail::nextTimedWaitDeadlineUs();
        if (waitDue < next)
            next = waitDue;
        if (next > target)
            break;
        // An overdue deadline is served at the current time and never pulls the clock back.
        if (next > g_virtualNowUs.load())
            g_virtualNowUs.store(next, std::memory_order_release);
        const std::int64_t now = g_virtualNowUs.load();
        TimerService::runDueVirtual(now);
        detail::releaseDueTimedWaiters(now);
    }
    g_virtualNowUs.store(target, std::memory_order_release);
    return ok;
}

} // namespace platform::os
