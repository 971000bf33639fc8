/*
 * Runs a state machine one event at a time: gen() hands an event to the thread's queue,
 * dispatchNow() runs it on the caller, and runStep() passes it to the active states from the
 * innermost outwards. A consumed event is followed by completion steps until no state reacts.
 * dispatchNow() and a direct start hold the thread's dispatch lock, so teardown from elsewhere
 * waits for their step. Termination is carried out in afterStep() once the outermost step has
 * ended, and may delete the object.
 */
#include "oxf/OMReactive.h"

#include <mutex>

#include "OMTimerManager.h"
#include "OxfInternal.h"
#include "oxf/OMState.h"
#include "oxf/OMThread.h"
#include "oxf/OXF.h"

namespace {

constexpr int kMaxCompletionSteps = 100;

// The completion event: framework-owned, never posted, never changed.
OMEvent& nullEvent()
{
    // Made once: every thread's completion steps share it.
    static OMEvent ev = [] {
        OMEvent e(OMNullEventId);
        e.setDeleteAfterConsume(false);
        return e;
    }();
    return ev;
}

void dispose(OMEvent* ev)
{
    if (ev->getDeleteAfterConsume())
        delete ev;
}

} // namespace

OMReactive::OMReactive(OMThread* thread)
    : mThread(thread)
    , mStartEvent(OMStartBehaviorEventId, this)
{
    // The start event is a member of this object, so nothing may delete it after its dispatch.
    mStartEvent.setDeleteAfterConsume(false);
}

OMReactive::~OMReactive()
{
    mTerminated.store(true);
    OMThread* t = getThread();
    // The thread may already be gone; then there is no queue to purge and only the timeouts are
    // cancelled.
    if (t && oxf::detail::isLiveThread(t)) {
        std::lock_guard dl(t->dispatchLock());
        purgePending();
    } else if (OMTimerManager* tm = OMTimerManager::instance()) {
        tm->cancelAll(this);
    }
}

// Marks the object as dying before taking the lock, so gen(), startBehavior() and
// scheduleTimeout() refuse from then on, even while a step still runs. The returned lock keeps
// other threads from dispatching until the caller lets it go; it is empty when there is no live
// thread.
std::unique_lock<std::recursive_mutex> OMReactive::leaveForTeardown()
{
    mDying.store(true, std::memory_order_release);
    std::unique_lock<std::recursive_mutex> step;
    OMThread* t = getThread();
    if (t && oxf::detail::isLiveThread(t))
        step = std::unique_lock<std::recursive_mutex>(t->dispatchLock());
    setRootState(nullptr);
    purgePending();
    return step;
}

// Clears the root state and everything pending like leaveForTeardown(), but leaves mDying alone,
// so gen() does not start refusing events.
std::unique_lock<std::recursive_mutex> OMReactive::leaveQueue()
{
    std::unique_lock<std::recursive_mutex> step;
    if (OMThread* t = getThread())
        step = std::unique_lock<std::recursive_mutex>(t->dispatchLock());
    setRootState(nullptr);
    purgePending();
    return step;
}

void OMReactive::setThread(OMThread* thread) { mThread.store(thread, std::memory_order_release); }

OMThread* OMReactive::getThread() const
{
    OMThread* t = mThread.load(std::memory_order_acquire);
    return t ? t : OMThread::defaultThread();
}

bool OMReactive::startBehavior()
{
    if (isTerminated() || isDying())
        return false;
    if (isBehaviorStarted())
        return true;
    OMThread* t = getThread();
    // From another thread the chart is entered later, on its own thread: true then means only that
    // the start event was queued.
    if (t && OMThread::current() != t && t->isStarted())
        return t->queue(&mStartEvent);
    // Here or before the thread runs: enter the chart at once.
    std::unique_lock<std::recursive_mutex> dl;
    if (t)
        dl = std::unique_lock(t->dispatchLock());
    runStep(mStartEvent);
    afterStep(); // the reactive may be gone after this
    return true;
}

bool OMReactive::gen(OMEvent* ev)
{
    if (!ev)
        return false;
    // An event posted again while an earlier post of it is still queued or
    // being dispatched (a reused event) keeps its destination untouched.
    if (ev->getDestination() != this)
        ev->setDestination(this);
    OMThread* t = getThread();
    // On refusal the event is disposed of here, so a caller must not touch a self-deleting event
    // after false.
    if (isTerminated() || isDying() || !t || !t->queue(ev)) {
        dispose(ev);
        return false;
    }
    return true;
}

OMTakeResult OMReactive::dispatchNow(OMEvent& ev)
{
    if (isTerminated())
        return OMTakeResult::NotConsumed;
    OMThread* t = getThread();
    if (!t) {
        const OMTakeResult res = runStep(ev);
        afterStep();
        return res;
    }
    std::lock_guard dl(t->dispatchLock());
    const OMTakeResult res = runStep(ev);
    // In a nested call mStepDepth is still above 0, so termination and deferred events are left to
    // the outermost step. When afterStep() answers false the object may be deleted, so no member
    // is read from there on.
    if (mStepDepth == 0 && afterStep())
        t->reinsertDeferred(this);
    return res;
}

OMTakeResult OMReactive::runStep(OMEvent& ev)
{
    ++mStepDepth;
    const OMEvent* previous = mCurrentEvent;
    mCurrentEvent = &ev;
    OMTakeResult res;
    if (&ev == &mStartEvent) {
        // With no root, or one already active, a start event enters nothing and only sets the
        // flag.
        if (mRoot && !mRoot->isActive()) {
            mRoot->enterDefault();
            mStarted.store(true, std::memory_order_release);
            runCompletionSteps();
        } else {
            mStarted.store(true, std::memory_order_release);
        }
        res = OMTakeResult::Consumed;
    } else {
        res = consumeEvent(ev);
    }
    mCurrentEvent = previous;
    --mStepDepth;
    return res;
}

bool OMReactive::afterStep()
{
    if (mStepDepth != 0 || !isTerminated() || mTerminateHandled)
        return true;
    mTerminateHandled = true;
    purgePending();
    destroy(); // may delete this
    return false;
}

void OMReactive::purgePending()
{
    // Timeouts are cancelled before the queue is purged; in the other order one could fire in
    // between and leave an event for this object in the queue.
    if (OMTimerManager* tm = OMTimerManager::instance())
        tm->cancelAll(this);
    OMThread* t = getThread();
    if (t && oxf::detail::isLiveThread(t))
        t->purge(this);
}

void OMReactive::withdraw(OMEvent& ev)
{
    OMThread* t = getThread();
    if (!t || !oxf::detail::isLiveThread(t))
        return;
    std::lock_guard dl(t->dispatchLock());
    t->purgeEvent(&ev);
}

void OMReactive::destroy()
{
    if (mDeleteOnTerminate)
        delete this;
}

OMTakeResult OMReactive::offer(OMEvent& ev)
{
    if (!mRoot || !mRoot->isActive())
        return OMTakeResult::NotConsumed;
    OMState* leaf = mRoot;
    while (OMOrState* o = leaf->asOrState()) {
        OMState* child = o->getActiveChild();
        if (!child)
            break;
        leaf = child;
    }
    for (OMState* s = leaf; s; s = s->getParent()) {
        if (s->takeEvent(ev) == OMTakeResult::Consumed)
            return OMTakeResult::Consumed;
        // A state may terminate the object without consuming the event; its ancestors are then not
        // asked.
        if (isTerminated())
            return OMTakeResult::NotConsumed;
    }
    return OMTakeResult::NotConsumed;
}

OMTakeResult OMReactive::consumeEvent(OMEvent& ev)
{
    const OMTakeResult res = offer(ev);
    if (res == OMTakeResult::Consumed)
        runCompletionSteps();
    return res;
}

void OMReactive::runCompletionSteps()
{
    OMEvent& null = nullEvent();
    for (int steps = 0; !isTerminated(); ++steps) {
        // Steps 0 to 99 may each be consumed; the loop gives up before making a 101st offer.
        if (steps == kMaxCompletionSteps) {
            OXF_ASSERT(false, "endless completion loop: more than 100 completion steps in a row");
            return;
        }
        const OMEvent* previous = mCurrentEvent;
        mCurrentEvent = &null;
        const OMTakeResult res = offer(null);
        mCurrentEvent = previous;
        if (res != OMTakeResult::Consumed)
            return;
    }
}

OMTimeoutHandle OMReactive::scheduleTimeout(unsigned ms)
{
    if (isTerminated() || isDying())
        return {};
    OMTimerManager* tm = OMTimerManager::instance();
    return tm ? tm->schedule(this, ms) : OMTimeoutHandle {};
}

void OMReactive::cancelTimeout(OMTimeoutHandle& h)
{
    if (!h)
        return;
    if (OMTimerManager* tm = OMTimerManager::instance())
        tm->cancel(this, h);
    h = {};
}

void OMReactive::changeState(OMState& source, OMState& target, const std::function<void()>& action, OMEntryKind entry)
{
    // Least common ancestor: the deepest state that is a proper ancestor of
    // both (so a self-transition, and one between a state and its own
    // descendant, exits and re-enters). The root is never left.
    OMState* lca = nullptr;
    // For siblings A1 and A2 under A this finds A; for A1 to itself it also finds A, so A1 is left
    // and entered again.
    for (OMState* a = source.getParent(); a && !lca; a = a->getParent()) {
        for (OMState* b = target.getParent(); b; b = b->getParent()) {
            if (a == b) {
                lca = a;
                break;
            }
        }
    }
    // The root has no parent, so a transition from or to it finds no common ancestor and falls
    // back to the root itself.
    if (!lca) {
        OMState* top = &source;
        while (top->getParent())
            top = top->getParent();
        lca = top;
    }
    if (OMOrState* o = lca->asOrState()) {
        if (OMState* active = o->getActiveChild())
            active->exitState();
    }
    if (action)
        action();
    if (&target == lca) { // transition to the root: enter its default child again
        if (OMOrState* o = lca->asOrState()) {
            if (OMState* d = o->getDefaultChild())
                d->enterDefault();
        }
        return;
    }
    // Enter the states between the ancestor and the target, outermost first.
    OMState* path[64];
    int n = 0;
    for (OMState* s = target.getParent(); s && s != lca && n < 64; s = s->getParent())
        path[n++] = s;
    // The path was collected from the target upwards, so it is read backwards: with root > A > B >
    // target and the root as ancestor it holds B, A, and A is entered first.
    while (n > 0)
        path[--n]->enterState();
    if (entry == OMEntryKind::History && target.asOrState()) {
        target.enterState();
        target.asOrState()->enterHistory();
    } else {
        target.enterDefault();
    }
}
