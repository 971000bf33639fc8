#include "platform/os/Activity.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <linux/futex.h>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

#include "ClockInternal.h"
#include "platform/os/Clock.h"

namespace platform::os {

struct Activity::Record {
    std::mutex mu; // leaf lock: busy flag and parking
    std::string name;
    bool registered = false;
    bool busy = false; // counted in g_busy while true
    bool parked = false;
    // Unparked by someone else: written under mu, and the parked thread
    // sleeps on it (detail::parkWhile) without mu.
    std::atomic<std::uint32_t> released { 0 };
    bool woken = false; // marked busy by someone else since its own last mark
    std::int64_t deadlineUs = kNoDeadline; // virtual timed wait
};

struct WaitQueue::Node {
    Activity::Record* rec;
    Node* prev = nullptr;
    Node* next = nullptr;
    bool linked = false;
};

namespace {

    using Record = Activity::Record;

    constinit std::atomic<int> g_busy { 0 };
    constinit std::atomic<int> g_settlers { 0 };

    // Registered records and virtual timed waiters. Lock order: a primitive's
    // own mutex, then Registry::mu, then Record::mu.
    struct Registry {
        std::mutex mu;
        std::vector<Record*> threads;
        // Records are recycled, never freed: a waker may still touch a record
        // after its wait ended (a late notify is a harmless spurious wake-up).
        std::vector<Record*> spare;
        std::vector<Record*> timed;
        std::mutex settleMu;
        std::condition_variable settleCv;
        std::string lastFailure;
        std::chrono::milliseconds guard { std::chrono::seconds(10) };
    };

    Registry& registry()
    {
        // Function-local, so usable from static initialisers; never destroyed,
        // as threads may still end (and recycle their records) during exit.
        static Registry* r = new Registry;
        return *r;
    }

    Record* newRecord()
    {
        {
            std::lock_guard lk(registry().mu);
            if (!registry().spare.empty()) {
                Record* r = registry().spare.back();
                registry().spare.pop_back();
                return r;
            }
        }
        return new Record;
    }

    void recycle(Record* r)
    {
        {
            std::lock_guard rl(r->mu);
            r->name.clear();
            r->registered = false;
            r->busy = false;
            r->parked = false;
            r->released.store(0, std::memory_order_relaxed);
            r->woken = false;
            r->deadlineUs = kNoDeadline;
        }
        std::lock_guard lk(registry().mu);
        registry().spare.push_back(r);
    }

    struct SelfOwner {
        Record* rec = nullptr;
        ~SelfOwner()
        {
            if (!rec)
                return;
            Activity::retireThread();
            recycle(rec);
        }
    };
    thread_local SelfOwner t_self;

    Record& self()
    {
        if (!t_self.rec)
            t_self.rec = newRecord();
        return *t_self.rec;
    }

    void wakeSettlers()
    {
        if (g_settlers.load() > 0) {
            std::lock_guard lk(registry().settleMu);
            registry().settleCv.notify_all();
        }
    }

    // Record::mu held.
    void setBusyLocked(Record& r, bool busy)
    {
        if (r.busy == busy)
            return;
        r.busy = busy;
        if (busy) {
            g_busy.fetch_add(1);
        } else if (g_busy.fetch_sub(1) - 1 <= 1) {
            wakeSettlers();
        }
    }

    // The accounting half of a wake-up: released, and busy on its behalf (it is
    // on its way). False when it was not waiting any more.
    bool markReleased(Record& r)
    {
        std::lock_guard lk(r.mu);
        if (!r.parked || r.released.load(std::memory_order_relaxed) != 0)
            return false;
        r.released.store(1, std::memory_order_release);
        setBusyLocked(r, true);
        return true;
    }

    void unpark(Record& r)
    {
        // Woken outside the lock, so the woken thread does not run into it.
        if (markReleased(r))
            detail::unparkOne(r.released);
    }

} // namespace

// ---- threads

Activity::Record* Activity::prepareThread(std::string name)
{
    Record* rec = newRecord();
    rec->name = std::move(name);
    rec->registered = true;
    {
        std::lock_guard lk(rec->mu);
        setBusyLocked(*rec, true);
    }
    std::lock_guard lk(registry().mu);
    registry().threads.push_back(rec);
    return rec;
}

void Activity::adoptThread(Record* rec)
{
    if (t_self.rec && t_self.rec != rec) {
        retireThread();
        recycle(t_self.rec);
    }
    t_self.rec = rec;
}

void Activity::registerThread(std::string name)
{
    Record& r = self();
    if (r.registered)
        return;
    {
        std::lock_guard lk(registry().mu);
        r.name = std::move(name);
        r.registered = true;
        registry().threads.push_back(&r);
    }
    std::lock_guard lk(r.mu);
    setBusyLocked(r, true);
}

void Activity::retireThread()
{
    Record* r = t_self.rec;
    if (!r || !r->registered)
        return;
    {
        std::lock_guard lk(registry().mu);
        auto& v = registry().threads;
        v.erase(std::remove(v.begin(), v.end(), r), v.end());
        r->registered = false;
    }
    std::lock_guard lk(r->mu);
    setBusyLocked(*r, false);
}

void Activity::discardPrepared(Record* rec)
{
    if (!rec)
        return;
    {
        std::lock_guard lk(registry().mu);
        auto& v = registry().threads;
        v.erase(std::remove(v.begin(), v.end(), rec), v.end());
    }
    {
        std::lock_guard lk(rec->mu);
        setBusyLocked(*rec, false);
    }
    recycle(rec);
}

Activity::Record* Activity::currentRecord() { return &self(); }

void Activity::setBusy(Record* rec, bool busy)
{
    if (!rec)
        return;
    std::lock_guard lk(rec->mu);
    rec->woken = false;
    if (!rec->registered && busy)
        return; // only counted threads
    setBusyLocked(*rec, busy);
}

void Activity::wake(Record* rec)
{
    if (!rec)
        return;
    std::lock_guard lk(rec->mu);
    if (!rec->registered)
        return;
    rec->woken = true;
    setBusyLocked(*rec, true);
}

// ---- quiescence

std::vector<std::string> Activity::busyThreadNames()
{
    std::vector<std::string> names;
    std::lock_guard lk(registry().mu);
    for (Record* r : registry().threads) {
        std::lock_guard rl(r->mu);
        if (r->busy)
            names.push_back(r->name.empty() ? "(unnamed)" : r->name);
    }
    return names;
}

bool Activity::settle(std::chrono::milliseconds realGuard)
{
    Record& me = self();
    int allowed = 0;
    {
        std::lock_guard lk(me.mu);
        allowed = me.busy ? 1 : 0;
    }
    if (g_busy.load() <= allowed)
        return true;
    Registry& reg = registry();
    g_settlers.fetch_add(1);
    bool ok;
    {
        std::unique_lock lk(reg.settleMu);
        ok = reg.settleCv.wait_for(lk, realGuard, [&] { return g_busy.load() <= allowed; });
    }
    g_settlers.fetch_sub(1);
    if (!ok) {
        std::string text = "settle: still busy after " + std::to_string(realGuard.count()) + " ms:";
        for (const auto& n : busyThreadNames())
            text += " " + n;
        std::lock_guard lk(reg.mu);
        reg.lastFailure = std::move(text);
    }
    return ok;
}

std::string Activity::lastSettleFailure()
{
    std::lock_guard lk(registry().mu);
    return registry().lastFailure;
}

std::chrono::milliseconds Activity::settleGuard()
{
    std::lock_guard lk(registry().mu);
    return registry().guard;
}

// ---- idle scope

IdleScope::IdleScope()
{
    Record& r = self();
    std::lock_guard lk(r.mu);
    mWasBusy = r.busy;
    if (!r.woken)
        setBusyLocked(r, false); // work handed over meanwhile: stay busy
}

IdleScope::~IdleScope()
{
    Record& r = self();
    std::lock_guard lk(r.mu);
    if (mWasBusy)
        setBusyLocked(r, true);
}

// ---- wait queue

WaitQueue::~WaitQueue() = default;

bool WaitQueue::block(std::unique_lock<std::mutex>& lk, std::int64_t deadlineUs)
{
    const bool virtualTime = Clock::isVirtual();
    if (deadlineUs != kNoDeadline && Clock::nowUs() >= deadlineUs)
        return false;

    Record& r = self();
    Node node { &r };
    node.prev = mTail;
    (mTail ? mTail->next : mHead) = &node;
    mTail = &node;
    node.linked = true;

    // Going idle and entering the deadline happen together, so that the
    // virtual clock never moves past a deadline it has not seen yet.
    const bool timedVirtual = virtualTime && deadlineUs != kNoDeadline;
    bool savedBusy;
    {
        std::unique_lock<std::mutex> gl;
        if (timedVirtual)
            gl = std::unique_lock(registry().mu);
        std::lock_guard rl(r.mu);
        savedBusy = r.busy;
        r.parked = true;
        r.released.store(0, std::memory_order_relaxed);
        if (timedVirtual) {
            r.deadlineUs = deadlineUs;
            registry().timed.push_back(&r);
        }
        setBusyLocked(r, false);
    }
    lk.unlock();
    // The virtual clock releases its timed waiters itself.
    const std::int64_t realDeadlineUs = virtualTime ? kNoDeadline : deadlineUs;
    bool timedOut = false;
    while (!timedOut && r.released.load(std::memory_order_acquire) == 0)
        timedOut = !detail::parkWhile(r.released, 0, realDeadlineUs);
    lk.lock();
    if (timedVirtual) {
        std::lock_guard gl(registry().mu);
        auto& v = registry().timed;
        v.erase(std::remove(v.begin(), v.end(), &r), v.end());
        r.deadlineUs = kNoDeadline;
    }
    if (node.linked) {
        (node.prev ? node.prev->next : mHead) = node.next;
        (node.next ? node.next->prev : mTail) = node.prev;
    }
    {
        std::lock_guard rl(r.mu);
        r.parked = false;
        r.released.store(0, std::memory_order_relaxed);
        // A registered thread runs again; a test's own thread was only counted
        // while the release was on its way.
        setBusyLocked(r, r.registered || savedBusy);
    }
    // Released: the caller's next look at its condition, and at the clock
    // when it waits again, tells.
    return !timedOut;
}

Activity::Record* WaitQueue::detachOne()
{
    Node* n = mHead;
    if (!n)
        return nullptr;
    mHead = n->next;
    (mHead ? mHead->prev : mTail) = nullptr;
    n->linked = false;
    n->next = n->prev = nullptr;
    return markReleased(*n->rec) ? n->rec : nullptr;
}

void WaitQueue::releaseDetached(Activity::Record* rec)
{
    if (rec)
        detail::unparkOne(rec->released);
}

void WaitQueue::notifyAll()
{
    while (mHead)
        notifyOne();
}

void WaitQueue::notifyOne() { releaseDetached(detachOne()); }

void sleepUntilUs(std::int64_t deadlineUs)
{
    std::mutex m;
    WaitQueue q;
    std::unique_lock lk(m);
    q.waitUntil(lk, deadlineUs, [] { return false; });
}

void sleepForUs(std::int64_t us) { sleepUntilUs(Clock::nowUs() + std::max<std::int64_t>(us, 0)); }

// ---- virtual timed waits and parking

namespace detail {

    bool parkWhile(const std::atomic<std::uint32_t>& word, std::uint32_t expected, std::int64_t deadlineUs)
    {
        static_assert(sizeof(word) == sizeof(std::uint32_t) && std::atomic<std::uint32_t>::is_always_lock_free);
        // The steady clock is CLOCK_MONOTONIC, which an absolute futex wait uses.
        timespec due {};
        const timespec* until = nullptr;
        if (deadlineUs != kNoDeadline) {
            due.tv_sec = static_cast<std::time_t>(deadlineUs / 1'000'000);
            due.tv_nsec = static_cast<long>(deadlineUs % 1'000'000) * 1000;
            until = &due;
        }
        const long rc
            = syscall(SYS_futex, &word, FUTEX_WAIT_BITSET_PRIVATE, expected, until, nullptr, FUTEX_BITSET_MATCH_ANY);
        return rc == 0 || errno != ETIMEDOUT;
    }

    void unparkOne(std::atomic<std::uint32_t>& word)
    {
        syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    }

    std::int64_t nextTimedWaitDeadlineUs()
    {
        std::lock_guard lk(registry().mu);
        std::int64_t next = kNoDeadline;
        for (Record* r : registry().timed)
            next = std::min(next, r->deadlineUs);
        return next;
    }

    void releaseDueTimedWaiters(std::int64_t nowUs)
    {
        std::lock_guard lk(registry().mu);
        for (Record* r : registry().timed)
            if (r->deadlineUs <= nowUs)
                unpark(*r);
    }

    void releaseAllTimedWaiters()
    {
        std::lock_guard lk(registry().mu);
        for (Record* r : registry().timed)
            unpark(*r);
    }

} // namespace detail
} // namespace platform::os
