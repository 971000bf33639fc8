/*
 * Runs periodic callbacks from one list, either on a thread started when first needed or, under a
 * virtual clock, on the thread that calls runDueVirtual. Both paths use runOneDue, which lets go
 * of mu during the callback, so a callback may add or remove timers. Changes to the list bump a
 * counter that wakes the thread to work out its next deadline again. Removal from another thread
 * waits for a running callback of that timer to end.
 */
#include "platform/os/TimerService.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "ClockInternal.h"
#include "platform/os/Activity.h"
#include "platform/os/Clock.h"
#include "platform/os/Diagnostics.h"
#include "platform/os/Thread.h"

namespace platform::os {
namespace {

    // How many runs in a row may leave a timer still overdue before its missed periods are
    // dropped.
    constexpr int kMaxCatchUp = 5;
    constexpr std::int64_t kNever = kNoDeadline;

    struct Entry {
        TimerService::Id id;
        std::int64_t periodUs;
        TimerService::Callback cb;
        void* arg;
        std::int64_t dueUs;
        int catchUp = 0;
    };

    struct Service {
        std::mutex mu;
        std::condition_variable cv; // end of a callback, for remove and shutdown
        // Counts the changes the thread must see; it sleeps on it (mu not held).
        std::atomic<std::uint32_t> changes { 0 };
        std::vector<Entry> entries; // in creation order: equal deadlines fire in that order
        TimerService::Id nextId = 1;
        TimerService::Id running = 0; // id whose callback runs now
        std::thread::id runningOn;
        std::thread thread;
        bool stop = false;
        // Atomic so that threadId can read it without mu; 0 while no service thread has
        // registered.
        std::atomic<std::uint32_t> tid { 0 };
        int priority = 0;

        // mu held.
        void wakeThread()
        {
            // Relaxed is enough because the counter is changed and sampled under mu, which also
            // orders the data it announces.
            changes.fetch_add(1, std::memory_order_relaxed);
            detail::unparkOne(changes);
        }

        // At process exit: the thread must not outlive the service.
        ~Service()
        {
            {
                std::lock_guard lk(mu);
                entries.clear();
                stop = true;
                wakeThread();
            }
            if (thread.joinable())
                thread.join();
        }
    };

    Service& service()
    {
        static Service s;
        return s;
    }

    // Until a change or deadlineUs (kNever: none); mu held via lk, and let go
    // meanwhile.
    void sleepUntil(Service& s, std::unique_lock<std::mutex>& lk, std::int64_t deadlineUs)
    {
        // Sampled before mu is released, so it matches the list the deadline came from. A change
        // made between the unlock and the park makes the counter differ from seen; sampling later
        // could sleep through it.
        const std::uint32_t seen = s.changes.load(std::memory_order_relaxed);
        lk.unlock();
        (void)detail::parkWhile(s.changes, seen, deadlineUs);
        lk.lock();
    }

    // Runs the earliest due callback, if any; mu held via lk. Returns false when
    // none is due at nowUs.
    bool runOneDue(Service& s, std::unique_lock<std::mutex>& lk, std::int64_t nowUs)
    {
        Entry* due = nullptr;
        // The strict comparison keeps the first of equal deadlines, which gives creation order.
        for (auto& e : s.entries)
            if (e.dueUs <= nowUs && (!due || e.dueUs < due->dueUs))
                due = &e;
        if (!due)
            return false;
        // Copied because the callback runs without mu: an added or removed timer can move the
        // entries and leave due dangling.
        const auto id = due->id;
        const auto cb = due->cb;
        void* arg = due->arg;
        // Counted from the old deadline, not from now, so lateness does not add up. A 10 ms timer
        // due at 100 that runs at 103 is next due at 110.
        due->dueUs += due->periodUs;
        if (due->dueUs <= nowUs) { // late: catching up
            // With a 10 ms period, due at 100 and now fixed at 175, five runs move the deadline to
            // 150. The sixth moves it to 160, exceeds the limit and sets it to 185, dropping the
            // rest.
            if (++due->catchUp > kMaxCatchUp) {
                due->dueUs = nowUs + due->periodUs;
                due->catchUp = 0;
                char text[128];
                std::snprintf(text, sizeof text,
                    "TimerService: timer %llu fell more than %d periods behind, re-synchronised",
                    static_cast<unsigned long long>(id), kMaxCatchUp);
                reportDiagnostic(text);
            }
        } else {
            due->catchUp = 0;
        }
        // Set under mu, so remove and shutdown can see which callback is in progress and on which
        // thread.
        s.running = id;
        s.runningOn = std::this_thread::get_id();
        lk.unlock();
        cb(arg);
        lk.lock();
        s.running = 0;
        s.runningOn = {};
        s.cv.notify_all();
        return true;
    }

    void threadBody()
    {
        Service& s = service();
        const std::uint32_t tid = currentThreadId();
        (void)setThreadName(tid, "TimerService");
        std::unique_lock lk(s.mu);
        s.tid.store(tid);
        // Applies a priority that was set before the thread existed, when setPriority could only
        // record it.
        if (s.priority != 0)
            (void)setThreadPriority(tid, s.priority);
        while (!s.stop) {
            std::int64_t next = kNever;
            if (!Clock::isVirtual()) { // the virtual clock drives the callbacks
                for (const auto& e : s.entries)
                    next = std::min(next, e.dueUs);
            }
            if (next == kNever || Clock::nowUs() < next) {
                // Absolute deadline on CLOCK_MONOTONIC: no drift, and additions,
                // removals and the stop request wake it.
                sleepUntil(s, lk, next);
                continue;
            }
            // Reads the clock afresh for each callback and stops between callbacks when asked to.
            while (!s.stop && runOneDue(s, lk, Clock::nowUs())) {}
        }
    }

} // namespace

TimerService::Id TimerService::addPeriodic(std::uint32_t periodMs, Callback cb, void* arg)
{
    // 0 is not a valid id, as ids start at 1, and remove ignores it.
    if (!cb)
        return 0;
    Service& s = service();
    std::lock_guard lk(s.mu);
    // A period of 0 becomes 1 ms; otherwise the deadline would never advance. The first run comes
    // one full period after this call.
    const std::int64_t period = static_cast<std::int64_t>(periodMs == 0 ? 1 : periodMs) * 1000;
    const Id id = s.nextId++;
    s.entries.push_back(Entry { id, period, cb, arg, Clock::nowUs() + period });
    if (!Clock::isVirtual() && !s.thread.joinable()) {
        s.stop = false;
        s.thread = std::thread(threadBody);
    }
    s.wakeThread();
    return id;
}

void TimerService::remove(Id id)
{
    if (id == 0)
        return;
    Service& s = service();
    std::unique_lock lk(s.mu);
    std::erase_if(s.entries, [&](const Entry& e) { return e.id == id; });
    // A callback that removes its own timer must not wait for itself. Any other thread returns
    // only after the callback has ended, so it can then free arg, but it must not hold a lock that
    // the callback needs.
    if (s.runningOn != std::this_thread::get_id())
        s.cv.wait(lk, [&] { return s.running != id; });
    s.wakeThread();
}

std::uint32_t TimerService::threadId() { return service().tid.load(); }

bool TimerService::setPriority(int osPriority)
{
    if (!isValidThreadPriority(osPriority))
        return false;
    Service& s = service();
    std::lock_guard lk(s.mu);
    s.priority = osPriority;
    // Best effort on the OS side; the value stays recorded either way.
    if (const auto tid = s.tid.load())
        (void)setThreadPriority(tid, osPriority);
    return true;
}

int TimerService::priority()
{
    Service& s = service();
    std::lock_guard lk(s.mu);
    return s.priority;
}

// Must not be called from a timer callback, because it waits until no callback is running.
void TimerService::shutdown()
{
    Service& s = service();
    std::thread t;
    {
        std::unique_lock lk(s.mu);
        s.entries.clear();
        s.cv.wait(lk, [&] { return s.running == 0; });
        s.stop = true;
        s.wakeThread();
        t = std::move(s.thread);
    }
    // Joined without mu, which the thread needs in order to see stop and leave its loop.
    if (t.joinable())
        t.join();
    std::lock_guard lk(s.mu);
    // Cleared so that a later addPeriodic can start a new thread; the recorded priority is
    // forgotten too.
    s.stop = false;
    s.tid.store(0);
    s.priority = 0;
}

// Gives kNever under the real clock or when there are no timers.
std::int64_t TimerService::nextVirtualDeadlineUs()
{
    if (!Clock::isVirtual())
        return kNever;
    Service& s = service();
    std::lock_guard lk(s.mu);
    std::int64_t next = kNever;
    for (const auto& e : s.entries)
        next = std::min(next, e.dueUs);
    return next;
}

void TimerService::runDueVirtual(std::int64_t nowUs)
{
    if (!Clock::isVirtual())
        return;
    Service& s = service();
    std::unique_lock lk(s.mu);
    // A timer can run several times in one call. With a 10 ms period added at 0 and nowUs at 35
    // ms, it runs for 10, 20 and 30 and is left due at 40.
    while (runOneDue(s, lk, nowUs)) {}
}

namespace detail {

    void timerServiceClockChanged()
    {
        Service& s = service();
        std::lock_guard lk(s.mu);
        // Deadlines taken from the previous clock mean nothing on the new one, so each timer
        // starts again with a full period.
        const std::int64_t now = Clock::nowUs();
        for (auto& e : s.entries) {
            e.dueUs = now + e.periodUs;
            e.catchUp = 0;
        }
        // Timers added under the virtual clock did not start a thread, so it is started here once
        // the real clock is back.
        if (!Clock::isVirtual() && !s.entries.empty() && !s.thread.joinable()) {
            s.stop = false;
            s.thread = std::thread(threadBody);
        }
        s.wakeThread();
    }

} // namespace detail
} // namespace platform::os
