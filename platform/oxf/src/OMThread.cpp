#include "oxf/OMThread.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <cstdio>

#include "OMTimerManager.h"
#include "OxfInternal.h"
#include "oxf/OMReactive.h"
#include "oxf/OXF.h"
#include "platform/os/Clock.h"
#include "platform/os/Thread.h"

namespace {

thread_local OMThread* t_current = nullptr;
thread_local bool t_tickPosts = false;
// Inside a tick's posts, on either clock.
thread_local bool t_inTickPosts = false;
constexpr int kMaxTickSources = 4;
constinit std::atomic<OMThread::TickSource> g_tickSources[kMaxTickSources] {};
constinit std::atomic<unsigned> g_idleSpinNs { OMThread::kDefaultIdleSpinNs };
constinit std::atomic<unsigned> g_answerSpinNs { OMThread::kDefaultAnswerSpinNs };

// Whether a thread has work in hand (dispatching, or events queued for it);
// a thread beyond the slots is never waited for.
// One cache line each: the threads that look at one mark do not slow down
// the others' loops.
constexpr int kWorkSlots = 1024;
struct alignas(64) WorkMark {
    std::atomic<bool> working { false };
};
constinit WorkMark g_working[kWorkSlots] {};

struct LiveThreads {
    std::mutex mu;
    std::vector<OMThread*> list; // creation order
    std::vector<int> freeSlots;
    int nextSlot = 0;
};

LiveThreads& live()
{
    static LiveThreads l;
    return l;
}

void dispose(OMEvent* ev)
{
    if (ev->getDeleteAfterConsume())
        delete ev;
}

bool neverRefused(const OMEvent* ev)
{
    return ev->getId() == OMTimeoutEventId || ev->getId() == OMEndThreadEventId || ev->isTakenWhenFull();
}

} // namespace

namespace oxf::detail {

bool isLiveThread(OMThread* t)
{
    std::lock_guard lk(live().mu);
    return std::find(live().list.begin(), live().list.end(), t) != live().list.end();
}

void liveThreadsSnapshot(OMThread** out, std::size_t& n, std::size_t max)
{
    std::lock_guard lk(live().mu);
    n = std::min(max, live().list.size());
    std::copy_n(live().list.begin(), n, out);
}

} // namespace oxf::detail

OMThread::OMThread(const char* name, int priority, std::size_t stackSize, std::size_t queueSize, bool growQueue)
    : mName(name ? name : "")
    , mPriority(priority)
    , mStackSize(stackSize)
    , mGrow(growQueue)
    , mLimit(queueSize == 0 ? 1 : queueSize)
    , mEndFirst(OMEndThreadEventId)
    , mEndSecond(OMEndThreadEventId)
{
    mEndFirst.setDeleteAfterConsume(false);
    mEndSecond.setDeleteAfterConsume(false);
    mRing.resize(mLimit + 2); // room for the end events beyond the limit
    std::lock_guard lk(live().mu);
    live().list.push_back(this);
    if (!live().freeSlots.empty()) {
        mWorkSlot = live().freeSlots.back();
        live().freeSlots.pop_back();
    } else if (live().nextSlot < kWorkSlots) {
        mWorkSlot = live().nextSlot++;
    }
}

OMThread::~OMThread()
{
    if (current() == this) {
        endThread();
        mOs.detach();
    } else {
        stop();
    }
    {
        std::lock_guard lk(live().mu);
        std::erase(live().list, this);
        if (mWorkSlot >= 0) {
            g_working[mWorkSlot].working.store(false, std::memory_order_relaxed);
            live().freeSlots.push_back(mWorkSlot);
        }
    }
    // What is left was never dispatched.
    std::vector<OMEvent*> left;
    {
        std::lock_guard lk(mQmu);
        for (std::size_t i = 0; i < mCount; ++i)
            left.push_back(mRing[(mHead + i) % mRing.size()]);
        mCount = 0;
        mEnded = true;
    }
    for (OMEvent* ev : mDeferred)
        left.push_back(ev);
    mDeferred.clear();
    while (OMEvent* ev = takeFromHand())
        left.push_back(ev);
    for (OMEvent* ev : left)
        dispose(ev);
}

// ---- the queue

bool OMThread::push(OMEvent* ev, bool force, bool front)
{
    if (mCount >= mLimit && !force) {
        if (!mGrow)
            return false;
        mLimit *= 2;
    }
    if (mCount == mRing.size()) { // make room: unroll into a larger ring
        std::vector<OMEvent*> bigger(std::max<std::size_t>(mRing.size() * 2, mLimit + 2));
        for (std::size_t i = 0; i < mCount; ++i)
            bigger[i] = mRing[(mHead + i) % mRing.size()];
        mRing.swap(bigger);
        mHead = 0;
    }
    if (front) {
        mHead = (mHead + mRing.size() - 1) % mRing.size();
        mRing[mHead] = ev;
    } else {
        mRing[(mHead + mCount) % mRing.size()] = ev;
    }
    ++mCount;
    mQueued.store(mCount, std::memory_order_release);
    return true;
}

void OMThread::wakeLocked()
{
    if (mWaiters.hasWaiters()) {
        mWaiters.notifyOne();
    } else if (mIdleMarked) {
        // Its loop waits outside our queue: count it busy on its behalf now.
        mIdleMarked = false;
        platform::os::Activity::wake(mActivity);
    }
}

bool OMThread::queue(OMEvent* ev)
{
    if (!ev)
        return false;
    platform::os::Activity::Record* waiter = nullptr;
    {
        std::lock_guard lk(mQmu);
        if (mEnded || (mClosing && ev != &mEndSecond))
            return false;
        ev->setQueuedByTick(t_inTickPosts);
        if (!push(ev, neverRefused(ev)))
            return false;
        if (mWaiters.hasWaiters()) {
            // Parked until just after this tick: it wakes by itself, and a
            // post from elsewhere still finds it waiting.
            const bool wakesInTime = t_tickPosts && mPacedUntilUs != platform::os::kNoDeadline
                && mPacedUntilUs - platform::os::Clock::nowUs() <= mPacedLateUs + kPacedSlackUs;
            if (!wakesInTime)
                waiter = mWaiters.detachOne();
        } else if (mIdleMarked) {
            mIdleMarked = false;
            platform::os::Activity::wake(mActivity);
        }
        if (!t_tickPosts && !mOtherPosts.load(std::memory_order_relaxed))
            mOtherPosts.store(true, std::memory_order_relaxed);
    }
    setWorking(true);
    // Woken after the unlock: it takes the queue lock first thing.
    platform::os::WaitQueue::releaseDetached(waiter);
    if (OMThread* poster = t_current; poster && poster != this)
        poster->mPartnerSlot = mWorkSlot;
    return true;
}

void OMThread::setWorking(bool working)
{
    // Written only on a change: a busy thread's posters keep the line shared.
    if (mWorkSlot >= 0 && g_working[mWorkSlot].working.load(std::memory_order_relaxed) != working)
        g_working[mWorkSlot].working.store(working, std::memory_order_release);
}

OMEvent* OMThread::tryTakeEvent()
{
    // Inside a step of the default loop (a nested loop) the batch in hand
    // comes first: it was queued before anything still in the queue.
    if (mHandLeft.load(std::memory_order_relaxed) != 0 && OMThread::current() == this) {
        if (OMEvent* ev = takeFromHand())
            return ev;
    }
    std::lock_guard lk(mQmu);
    if (mCount == 0)
        return nullptr;
    OMEvent* ev = mRing[mHead];
    mHead = (mHead + 1) % mRing.size();
    --mCount;
    mQueued.store(mCount, std::memory_order_relaxed);
    return ev;
}

void OMThread::waitForEvent()
{
    setWorking(false);
    const std::int64_t tickUs = pacedTickUs(); // before our lock: the tick queues under its own
    std::unique_lock lk(mQmu);
    mIdleMarked = false;
    if (mCount == 0)
        mOtherPosts.store(false, std::memory_order_relaxed);
    const auto ready = [&] { return mCount > 0 || mEnded; };
    if (tickUs != platform::os::kNoDeadline && tickUs + mPacedLateUs > platform::os::Clock::nowUs()) {
        mPacedUntilUs = tickUs + mPacedLateUs;
        const bool woken = mWaiters.waitUntil(lk, mPacedUntilUs, ready);
        mPacedUntilUs = platform::os::kNoDeadline;
        if (woken) {
            mPacedLateUs = std::max(kPacedLateUs, mPacedLateUs - mPacedLateUs / 64);
            return;
        }
        // The tick is late: it wakes us as any post does, and we wait longer
        // for the next one.
        mPacedLateUs = std::min(kMaxPacedLateUs, mPacedLateUs * 2);
    }
    mWaiters.wait(lk, ready);
}

std::int64_t OMThread::pacedTickUs() const
{
    if (platform::os::Clock::isVirtual())
        return platform::os::kNoDeadline;
    OMTimerManager* tm = OMTimerManager::instance();
    if (!tm)
        return platform::os::kNoDeadline;
    unsigned ahead = tm->ticksAheadFor(*this);
    for (auto& slot : g_tickSources) {
        if (TickSource source = slot.load(std::memory_order_acquire)) {
            const unsigned n = source(*this);
            if (n != 0 && (ahead == 0 || n < ahead))
                ahead = n;
        }
    }
    return ahead == 0 ? platform::os::kNoDeadline : tm->expectedTickUs(ahead);
}

void OMThread::addTickSource(TickSource source)
{
    for (auto& slot : g_tickSources) {
        TickSource none = nullptr;
        if (slot.load() == source || slot.compare_exchange_strong(none, source))
            return;
    }
    oxf::reportAssertion(__FILE__, __LINE__, "OMThread: too many tick sources");
}

void OMThread::removeTickSource(TickSource source)
{
    for (auto& slot : g_tickSources) {
        TickSource mine = source;
        slot.compare_exchange_strong(mine, nullptr);
    }
}

OMThread::TickPosts::TickPosts()
{
    t_tickPosts = !platform::os::Clock::isVirtual();
    t_inTickPosts = true;
}

OMThread::TickPosts::~TickPosts()
{
    t_tickPosts = false;
    t_inTickPosts = false;
}

void OMThread::markBusy()
{
    setWorking(true);
    std::lock_guard lk(mQmu);
    mIdleMarked = false;
    platform::os::Activity::setBusy(mActivity, true);
}

void OMThread::markIdle()
{
    std::lock_guard lk(mQmu);
    if (mCount > 0)
        return; // work is waiting: stay busy
    setWorking(false);
    mIdleMarked = true;
    platform::os::Activity::setBusy(mActivity, false);
}

std::size_t OMThread::pendingCount() const
{
    std::lock_guard lk(mQmu);
    return mCount + mHandLeft.load();
}

std::size_t OMThread::pendingPostedCount() const
{
    std::lock_guard lk(mQmu);
    std::size_t count = mHandLeft.load();
    for (std::size_t i = 0; i < mCount; ++i) {
        const OMEvent* ev = mRing[(mHead + i) % mRing.size()];
        if (ev != nullptr && !ev->isQueuedByTick())
            ++count;
    }
    return count;
}

bool OMThread::fillHand()
{
    std::lock_guard lk(mQmu);
    const std::size_t n = std::min(mCount, kBatch);
    for (std::size_t i = 0; i < n; ++i) {
        mHand[i] = mRing[mHead];
        mHead = (mHead + 1) % mRing.size();
    }
    mCount -= n;
    mQueued.store(mCount, std::memory_order_relaxed);
    mHandPos = 0;
    mHandCount = n;
    mHandLeft.store(n, std::memory_order_relaxed);
    return n != 0;
}

OMEvent* OMThread::takeFromHand()
{
    while (mHandPos < mHandCount) {
        OMEvent* ev = mHand[mHandPos];
        mHand[mHandPos++] = nullptr;
        if (ev) {
            mHandLeft.fetch_sub(1, std::memory_order_relaxed);
            return ev;
        }
    }
    return nullptr;
}

void OMThread::returnHand()
{
    if (mHandLeft.load(std::memory_order_relaxed) == 0)
        return;
    std::lock_guard lk(mQmu);
    for (std::size_t i = mHandCount; i-- > mHandPos;) {
        if (mHand[i])
            push(mHand[i], true, true);
        mHand[i] = nullptr;
    }
    mHandPos = mHandCount = 0;
    mHandLeft.store(0, std::memory_order_relaxed);
}

std::size_t OMThread::capacity() const
{
    std::lock_guard lk(mQmu);
    return mLimit;
}

bool OMThread::hasEnded() const
{
    std::lock_guard lk(mQmu);
    return mEnded;
}

template <class Take> void OMThread::takeQueued(Take take)
{
    std::lock_guard lk(mQmu);
    const std::size_t n = mRing.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mCount; ++i) {
        OMEvent* ev = mRing[(mHead + i) % n];
        if (!take(ev))
            mRing[(mHead + kept++) % n] = ev;
    }
    mCount = kept;
    mQueued.store(mCount, std::memory_order_relaxed);
}

template <class Take> void OMThread::takeHeld(Take take)
{
    for (std::size_t i = mHandPos; i < mHandCount; ++i) {
        if (mHand[i] && take(mHand[i])) {
            mHand[i] = nullptr;
            mHandLeft.fetch_sub(1, std::memory_order_relaxed);
        }
    }
    std::erase_if(mDeferred, take);
}

void OMThread::purge(OMReactive* r)
{
    std::vector<OMEvent*> drop;
    const auto forR = [&](OMEvent* ev) {
        if (ev->getDestination() != r)
            return false;
        drop.push_back(ev);
        return true;
    };
    takeQueued(forR);
    // The hand and the deferred list belong to the dispatching side: the
    // callers hold the dispatch lock.
    takeHeld(forR);
    for (OMEvent* ev : drop)
        dispose(ev);
}

void OMThread::purgeTimeout(OMTimeoutHandle h)
{
    OMEvent* drop = nullptr;
    takeQueued([&](OMEvent* ev) {
        if (drop || !isTimeoutFor(*ev, h))
            return false;
        drop = ev;
        return true;
    });
    if (drop)
        dispose(drop);
}

void OMThread::purgeEvent(OMEvent* ev)
{
    bool found = false;
    const auto same = [&](OMEvent* e) {
        if (e != ev)
            return false;
        found = true;
        return true;
    };
    takeQueued(same);
    takeHeld(same);
    if (found)
        dispose(ev);
}

void OMThread::reinsertDeferred(OMReactive* r)
{
    if (mDeferred.empty())
        return;
    std::vector<OMEvent*> back;
    std::erase_if(mDeferred, [&](OMEvent* ev) {
        if (ev->getDestination() != r)
            return false;
        back.push_back(ev);
        return true;
    });
    if (back.empty())
        return;
    returnHand(); // what is in hand came after the deferred ones
    std::lock_guard lk(mQmu);
    // At the front, in their order: they were taken before anything queued now.
    for (auto it = back.rbegin(); it != back.rend(); ++it)
        push(*it, true, true);
    wakeLocked();
}

// ---- dispatch

void OMThread::dispatch(OMEvent* ev)
{
    if (!ev)
        return;
    std::lock_guard dl(mDispatchLock);
    OMReactive* r = ev->getDestination();
    if (!r || ev->getId() == OMEndThreadEventId) {
        dispose(ev);
        return;
    }
    if (ev->getId() == OMTimeoutEventId) {
        OMTimerManager* tm = OMTimerManager::instance();
        if (!tm || !tm->takeFired(static_cast<OMTimeout*>(ev)->getHandle())) { // cancelled meanwhile
            dispose(ev);
            return;
        }
    }
    // a nested loop inside one of its steps: keep run to completion
    if (r->isInStep() && !r->mTakesEventsInOwnSteps) {
#ifndef NDEBUG
        if (!r->mDeferralReported) {
            r->mDeferralReported = true;
            char text[160];
            std::snprintf(text, sizeof text, "OXF: thread \"%s\" defers events of a reactive in the middle of a step",
                mName.c_str());
            oxf::diagnostic(text);
        }
#endif
        mDeferred.push_back(ev);
        return;
    }
    if (r->isTerminated() || r->isDying()) {
        dispose(ev);
        return;
    }
    r->runStep(*ev);
    if (r->afterStep())
        reinsertDeferred(r);
    dispose(ev);
}

bool OMThread::isEndOfThread(OMEvent* ev)
{
    if (ev == &mEndSecond)
        return true;
    if (ev == &mEndFirst) {
        std::lock_guard lk(mQmu);
        mClosing = true; // from now on the queue refuses
        push(&mEndSecond, true);
    }
    return false;
}

void OMThread::endThread()
{
    {
        std::lock_guard lk(mQmu);
        if (mEndRequested || mEnded)
            return;
        mEndRequested = true;
    }
    queue(&mEndFirst); // never refused for space
}

void OMThread::stop()
{
    if (!mStarted.load() || current() == this)
        return;
    endThread();
    waitEnded(-1);
    mOs.join();
}

// ---- the loop

void OMThread::execute()
{
    for (;;) {
        markBusy();
        // One batch per pass of the dispatch lock, so that a synchronous
        // dispatch from another thread gets its turn between batches.
        for (;;) {
            std::lock_guard dl(mDispatchLock);
            if (!fillHand())
                break;
            while (OMEvent* ev = takeFromHand()) {
                if (isEndOfThread(ev)) {
                    returnHand();
                    return;
                }
                dispatch(ev);
            }
        }
        setWorking(false);
        if (spinForEvent())
            continue;
        // Before the idle mark: what the hook does (and queues) still counts as
        // this thread's work, so the test mode's settle waits for it.
        if (void (*hook)() = OXF::idleHook())
            hook();
        markIdle();
        waitForEvent();
    }
}

bool OMThread::spinForEvent()
{
    // Bounded by real time, not by rounds: a pause lasts from a few to over a
    // hundred cycles depending on the processor. The virtual clock has no say:
    // this is about the CPU, not about the time of the system.
    // Woken only for ticks: no partner's answer is on its way.
    const unsigned budgetNs
        = mOtherPosts.load(std::memory_order_relaxed) ? g_idleSpinNs.load(std::memory_order_relaxed) : 0;
    const int partner = std::exchange(mPartnerSlot, -1); // one longer look per post
    if (mQueued.load(std::memory_order_acquire) != 0)
        return true;
    unsigned answerNs = partner >= 0 ? g_answerSpinNs.load(std::memory_order_relaxed) : 0;
    if (answerNs > 0 && mAnswerSkips > 0) {
        --mAnswerSkips;
        answerNs = 0;
    }
    bool awaitAnswer = answerNs > 0 && g_working[partner].working.load(std::memory_order_acquire);
    if (budgetNs == 0 && !awaitAnswer)
        return false;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::nanoseconds(budgetNs);
    const auto answerEnd = start + std::chrono::nanoseconds(answerNs);
    for (;;) {
        for (int i = 0; i < 8; ++i) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#else
            std::this_thread::yield();
#endif
            if (mQueued.load(std::memory_order_acquire) != 0) {
                if (awaitAnswer)
                    mAnswerMisses = 0;
                return true;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (awaitAnswer && now >= answerEnd) {
            // Answers that take longer than the look: look less often, so a
            // partner that is always slow costs a fraction of it.
            mAnswerMisses = std::min(mAnswerMisses + 1, kMaxAnswerMisses);
            mAnswerSkips = (1U << mAnswerMisses) - 1;
            awaitAnswer = false;
        } else if (awaitAnswer && !g_working[partner].working.load(std::memory_order_acquire)) {
            awaitAnswer = false;
        }
        if (!awaitAnswer && now >= end)
            return false;
        // Past the idle spin, a processor the partner may need is given up
        // each round: on a crowded machine the look must not delay the answer.
        if (now >= end)
            std::this_thread::yield();
    }
}

void OMThread::setIdleSpinNs(unsigned ns) { g_idleSpinNs.store(ns, std::memory_order_relaxed); }


void OMThread::setAnswerSpinNs(unsigned ns) { g_answerSpinNs.store(ns, std::memory_order_relaxed); }

unsigned OMThread::answerSpinNs() { return g_answerSpinNs.load(std::memory_order_relaxed); }

void OMThread::run()
{
    t_current = this;
    mOsId.store(platform::os::currentThreadId());
    execute();
    finish();
    t_current = nullptr;
}

void OMThread::finish()
{
    std::vector<OMEvent*> left;
    {
        std::lock_guard lk(mQmu);
        mClosing = true;
        mEnded = true;
        for (std::size_t i = 0; i < mCount; ++i)
            left.push_back(mRing[(mHead + i) % mRing.size()]);
        mCount = 0;
        mEndedCv.notify_all();
    }
    for (OMEvent* ev : left)
        dispose(ev);
}

void OMThread::start()
{
    bool expected = false;
    if (!mStarted.compare_exchange_strong(expected, true))
        return;
    auto* rec = platform::os::Activity::prepareThread(mName.empty() ? "OMThread" : mName);
    {
        std::lock_guard lk(mQmu);
        mActivity = rec;
    }
    platform::os::ThreadOptions options;
    options.name = mName;
    options.priority = mPriority.load();
    options.stackSize = mStackSize;
    const bool ok = mOs.start(
        [this, rec] {
            platform::os::Activity::adoptThread(rec);
            run();
            platform::os::Activity::retireThread();
        },
        options);
    if (!ok) {
        platform::os::Activity::discardPrepared(rec);
        {
            std::lock_guard lk(mQmu);
            mActivity = nullptr;
        }
        mStarted.store(false);
        oxf::reportAssertion(__FILE__, __LINE__, "OMThread: the OS thread could not be created");
    }
}

bool OMThread::waitEnded(int realMs)
{
    std::unique_lock lk(mQmu);
    if (realMs < 0) {
        mEndedCv.wait(lk, [&] { return mEnded; });
        return true;
    }
    return mEndedCv.wait_for(lk, std::chrono::milliseconds(realMs), [&] { return mEnded; });
}

bool OMThread::setPriority(int osPriority)
{
    if (!platform::os::isValidThreadPriority(osPriority))
        return false;
    mPriority.store(osPriority);
    if (const auto id = mOsId.load())
        (void)platform::os::setThreadPriority(id, osPriority);
    return true;
}

OMThread* OMThread::current() { return t_current; }
