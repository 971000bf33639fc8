/*
 * Turns periodic ticks into timeout events for the threads of reactives. An armed timeout waits in
 * a heap ordered by due tick; tick() moves the due ones to their thread's queue and leaves a
 * record in mFired, which dispatch must claim through takeFired() before the event counts.
 * Cancelling removes the heap entry or that record, so an event already on its way is dropped. mMu
 * guards all this state, and tick() holds it while it takes a thread's queue lock. A ticker
 * attached as suspended runs only while timeouts are pending or the tick is held.
 */
#include "OMTimerManager.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "OxfInternal.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OMReactive.h"
#include "oxf/OMThread.h"
#include "oxf/OXF.h"
#include "platform/os/Clock.h"

namespace {

constinit std::atomic<OMTimerManager*> g_manager { nullptr };
// Handles are unique for the whole process, across re-initialisations.
constinit std::atomic<std::uint64_t> g_nextHandle { 1 };
// Kept outside the manager, so a hold taken while there is none still counts when attachTicker()
// looks.
constinit std::atomic<unsigned> g_tickHolds { 0 };

} // namespace

OMTimerManager* OMTimerManager::instance() { return g_manager.load(std::memory_order_acquire); }

void OMTimerManager::create(unsigned tickMs, std::size_t initialCapacity)
{
    g_manager.store(new OMTimerManager(tickMs, initialCapacity), std::memory_order_release);
}

void OMTimerManager::destroy()
{
    delete g_manager.exchange(nullptr);
    oxf::detail::releaseTimeoutPool();
}

OMTimerManager::OMTimerManager(unsigned tickMs, std::size_t initialCapacity)
    : mTickUs(static_cast<std::int64_t>(tickMs) * 1000)
    , mLastTickUs(platform::os::Clock::nowUs())
    , mInitialCapacity(initialCapacity)
{
    mHeap.reserve(initialCapacity);
    mRetry.reserve(16);
    mFired.reserve(initialCapacity);
    oxf::detail::prefillTimeoutPool(initialCapacity);
}

OMTimerManager::~OMTimerManager()
{
    // Only pending events are owned here; a fired one belongs to the queue that accepted it.
    for (auto& e : mHeap)
        delete e.event;
}

// Returns an empty handle when the hard limit is reached or memory runs out; nothing is armed
// then.
OMTimeoutHandle OMTimerManager::schedule(OMReactive* r, unsigned ms)
{
    std::lock_guard lk(mMu);
    if (mHardLimit != 0 && mHeap.size() >= mHardLimit)
        return {};
    if (mHeap.size() >= mInitialCapacity && !mWarned) {
        mWarned = true;
        oxf::diagnostic("OXF: more timeouts pending than the configured maximum; the timeout heap grows");
    }
    const OMTimeoutHandle h { g_nextHandle.fetch_add(1) };
    OMTimeout* ev = nullptr;
    try {
        ev = new OMTimeout(r, h);
        // Room is made before anything is changed. mFired gets space for every pending timeout
        // besides its own records, so tick() can add a record without allocating.
        mHeap.reserve(mHeap.size() + 1);
        mFired.reserve(mHeap.size() + mFired.size() + 1);
    } catch (const std::bad_alloc&) {
        delete ev;
        return {};
    }
    if (!mTicking)
        resumeLocked(); // first: it sets where the counting stands
    // Due at the first tick at or after now + ms; never the current one.
    const std::int64_t dueUs = platform::os::Clock::nowUs() + static_cast<std::int64_t>(ms) * 1000;
    // Rounded up to whole ticks. With 10 ms ticks, the last one at 100000 us and 20 ms asked for
    // at 103000, the due time is 123000: 23000 ahead, so 3 ticks, firing at 130000.
    const std::int64_t ahead = dueUs - mLastTickUs;
    std::uint64_t ticks = ahead <= 0 ? 1 : static_cast<std::uint64_t>((ahead + mTickUs - 1) / mTickUs);
    if (ticks == 0)
        ticks = 1;
    mHeap.push_back(Entry { mTickCount + ticks, h.value, dueUs, r, r->getThread(), ev });
    std::push_heap(mHeap.begin(), mHeap.end(), Later {});
    return h;
}

void OMTimerManager::cancel(OMReactive* r, OMTimeoutHandle h)
{
    OMTimeout* drop = nullptr;
    bool queued = false;
    {
        std::lock_guard lk(mMu);
        auto it = std::find_if(mHeap.begin(), mHeap.end(), [&](const Entry& e) { return e.seq == h.value; });
        if (it != mHeap.end()) {
            drop = it->event;
            // Erasing from the middle breaks the heap order, hence the rebuild.
            mHeap.erase(it);
            std::make_heap(mHeap.begin(), mHeap.end(), Later {});
        } else {
            auto f = std::find_if(mFired.begin(), mFired.end(), [&](const Fired& x) { return x.seq == h.value; });
            if (f != mFired.end()) {
                mFired.erase(f);
                queued = true;
            }
        }
    }
    delete drop;
    // Already queued: take it out of the queue as well (dispatch would drop it anyway).
    if (queued) {
        // purgeTimeout() searches only the queue itself; an event the loop already has in hand is
        // stopped by the missing mFired record.
        if (OMThread* t = r->getThread(); t && oxf::detail::isLiveThread(t))
            t->purgeTimeout(h);
    }
}

void OMTimerManager::cancelAll(OMReactive* r)
{
    std::vector<OMTimeout*> drop;
    {
        std::lock_guard lk(mMu);
        auto keep = std::partition(mHeap.begin(), mHeap.end(), [&](const Entry& e) { return e.reactive != r; });
        for (auto it = keep; it != mHeap.end(); ++it)
            drop.push_back(it->event);
        mHeap.erase(keep, mHeap.end());
        std::make_heap(mHeap.begin(), mHeap.end(), Later {});
        // Events already queued stay there; without their record dispatch discards them.
        std::erase_if(mFired, [&](const Fired& f) { return f.reactive == r; });
    }
    for (OMTimeout* ev : drop)
        delete ev;
}

// Claims a fired timeout once: whichever of dispatch and cancel removes the record first under mMu
// decides whether the event is delivered.
bool OMTimerManager::takeFired(OMTimeoutHandle h)
{
    std::lock_guard lk(mMu);
    auto f = std::find_if(mFired.begin(), mFired.end(), [&](const Fired& x) { return x.seq == h.value; });
    if (f == mFired.end())
        return false;
    mFired.erase(f);
    return true;
}

void OMTimerManager::tick()
{
    std::lock_guard lk(mMu);
    ++mTickCount;
    const std::int64_t now = platform::os::Clock::nowUs();
    mLastTickUs = now;
    while (!mHeap.empty() && mHeap.front().dueTick <= mTickCount) {
        std::pop_heap(mHeap.begin(), mHeap.end(), Later {});
        Entry e = mHeap.back();
        mHeap.pop_back();
        if (e.dueUs > now) { // a tick that came early (catch-up burst): never fire before the delay
            // Due at 123000 us, a tick at 121000 puts it off to the next tick, and so on until the
            // clock has reached the due time.
            e.dueTick = mTickCount + 1;
            mRetry.push_back(e);
            continue;
        }
        mFired.push_back(Fired { e.seq, e.reactive });
        OMThread* t = e.reactive->getThread();
        // A thread that is ending refuses the event. The record just added is still the last one,
        // as mMu is held, and the event is still ours to delete.
        if (!t || !t->queue(e.event)) {
            mFired.pop_back();
            delete e.event;
        }
    }
    for (auto& e : mRetry) {
        mHeap.push_back(e);
        std::push_heap(mHeap.begin(), mHeap.end(), Later {});
    }
    mRetry.clear();
    if (mOnDemand && mTicking && mHeap.empty() && g_tickHolds.load() == 0) {
        mTicking = false;
        mTicker->suspend(); // from the tick's own call: returns at once
    }
}

// Number of ticks until the first one that should fire something for this thread; 0 means none is
// expected.
unsigned OMTimerManager::ticksAheadFor(const OMThread& t) const
{
    std::lock_guard lk(mMu);
    if (!mTicking || !mTicker || mTickUs <= 0)
        return 0;
    std::uint64_t first = 0;
    for (const Entry& e : mHeap) {
        if (e.thread != &t)
            continue;
        std::uint64_t ahead = e.dueTick > mTickCount ? e.dueTick - mTickCount : 1;
        // A tick that comes early leaves it for the next one.
        const std::int64_t late = e.dueUs - mLastTickUs;
        // The later of count and clock wins: 3 ticks by count but 35000 us to go at 10000 us each
        // gives 4.
        if (late > 0)
            ahead = std::max<std::uint64_t>(ahead, static_cast<std::uint64_t>((late + mTickUs - 1) / mTickUs));
        if (first == 0 || ahead < first)
            first = ahead;
    }
    return static_cast<unsigned>(std::min<std::uint64_t>(first, 1U << 20));
}

std::int64_t OMTimerManager::expectedTickUs(unsigned ahead) const
{
    std::lock_guard lk(mMu);
    // Checked again because the lock was free since ticksAheadFor(): the ticking may have paused
    // in between.
    if (!mTicking || !mTicker)
        return platform::os::kNoDeadline;
    return mLastTickUs + static_cast<std::int64_t>(ahead) * mTickUs;
}

// The caller holds mMu. If the ticker resumes with its next tick at 500000 us and ticks are 10000
// us, the last tick is set to 490000, so a timeout's first tick ahead is the one at 500000.
void OMTimerManager::resumeLocked()
{
    if (!mOnDemand || mTicking)
        return;
    mTicking = true;
    // The ticks of the pause count as if they had happened: the counting
    // stands at the grid tick before the next one.
    mLastTickUs = mTicker->resume() - mTickUs;
}

void OMTimerManager::attachTicker(OMOSTimer* ticker, bool suspended)
{
    std::lock_guard lk(mMu);
    mTicker = ticker;
    mOnDemand = ticker && suspended;
    mTicking = !mOnDemand;
    // Something may have been armed, or the tick held, while it was paused.
    if (!mHeap.empty() || g_tickHolds.load() != 0)
        resumeLocked();
}

void OMTimerManager::detachTicker()
{
    std::lock_guard lk(mMu);
    mTicker = nullptr;
    mOnDemand = false;
    // Counts as ticking although no ticker is left, so that resumeLocked() returns before it would
    // use the null pointer.
    mTicking = true;
}

void OMTimerManager::holdTick()
{
    g_tickHolds.fetch_add(1);
    // After the count: a tick deciding to pause now either sees it or has
    // paused before we lock.
    if (OMTimerManager* tm = instance()) {
        std::lock_guard lk(tm->mMu);
        tm->resumeLocked();
    }
}

void OMTimerManager::releaseTick()
{
    // Never goes below zero, even on a surplus release. The ticker is not paused here: the next
    // tick() finds no holds and does it.
    unsigned n = g_tickHolds.load();
    while (n != 0 && !g_tickHolds.compare_exchange_weak(n, n - 1)) {}
}

void OMTimerManager::setHardLimit(std::size_t limit)
{
    std::lock_guard lk(mMu);
    mHardLimit = limit;
}

// Fired timeouts still waiting for dispatch are not included.
std::size_t OMTimerManager::pendingCount() const
{
    std::lock_guard lk(mMu);
    return mHeap.size();
}

std::uint64_t OMTimerManager::tickCount() const
{
    std::lock_guard lk(mMu);
    return mTickCount;
}

bool OMTimerManager::isTicking() const
{
    std::lock_guard lk(mMu);
    return mTicking;
}
