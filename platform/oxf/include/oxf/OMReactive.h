#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

#include "oxf/OMEvent.h"
#include "oxf/OMProtected.h"

class OMThread;
class OMState;
class OMComponentState;

enum class OMTakeResult { NotConsumed, Consumed };
enum class OMEntryKind { Default, History };

// An object with a state chart, bound to one framework thread: every event
// and every timeout of it is dispatched there, one at a time.
class OMReactive {
public:
    explicit OMReactive(OMThread* thread = nullptr); // nullptr: the framework's main thread
    // Removes its queued events and pending timeouts: none reaches it afterwards.
    virtual ~OMReactive();
    OMReactive(const OMReactive&) = delete;
    OMReactive& operator=(const OMReactive&) = delete;

    // Binding: before anything else (or later for a reactive that only
    // consumes events through consumeEvent and was never started).
    void setThread(OMThread* thread);
    OMThread* getThread() const;

    void setRootState(OMComponentState* root) { mRoot = root; }
    OMComponentState* getRootState() const { return mRoot; }

    // Enters the chart: at once on the reactive's own thread or while that
    // thread has not started; otherwise queued in FIFO order. False only when
    // the start could not be queued or the reactive is terminated.
    virtual bool startBehavior();
    bool isBehaviorStarted() const { return mStarted.load(std::memory_order_acquire); }

    // Posts ev from any thread. False: refused (queue full, thread ended,
    // reactive terminated), and the framework has already disposed of ev.
    bool gen(OMEvent* ev);
    // Synchronous dispatch under the thread's dispatch lock; the caller keeps ev.
    OMTakeResult dispatchNow(OMEvent& ev);
    // Takes one reused event of its out of its thread's queue, under the
    // dispatch lock: for an owner that destroys the event before the reactive.
    void withdraw(OMEvent& ev);

    // The event-processing hook. Base: offers ev to the active leaf and its
    // parents until one consumes it, then runs the completion steps.
    virtual OMTakeResult consumeEvent(OMEvent& ev);
    const OMEvent* getCurrentEvent() const { return mCurrentEvent; }

    // Null handle when refused. Expiry arrives as an OMTimeout (id -2) whose
    // handle is the one returned here.
    OMTimeoutHandle scheduleTimeout(unsigned ms);
    // Removes a pending or already queued timeout; clears h.
    void cancelTimeout(OMTimeoutHandle& h);

    // External transition: exits up to the least common ancestor of source and
    // target, runs action, enters down to target and default- or history-
    // enters it. A self-transition exits and re-enters.
    void changeState(OMState& source, OMState& target, const std::function<void()>& action = {},
        OMEntryKind entry = OMEntryKind::Default);

    // The terminate connector: after the current step the reactive refuses
    // events, loses its queued events and timeouts, and destroy() is called.
    void markTerminated() { mTerminated.store(true, std::memory_order_release); }
    bool isTerminated() const { return mTerminated.load(std::memory_order_acquire); }
    void setDeleteOnTerminate(bool on) { mDeleteOnTerminate = on; }
    bool getDeleteOnTerminate() const { return mDeleteOnTerminate; }
    // Default: deletes the object when delete-on-terminate is on.
    virtual void destroy();

    OMProtected& getGuard() { return mGuard; }

    // True while one of its steps runs (on its thread).
    bool isInStep() const { return mStepDepth > 0; }
    // Off: an event that a nested loop inside one of its steps takes waits
    // until the step has ended (run to completion). On, for a reactive
    // without a chart whose step may wait there for long (a modal dialog
    // that waits for the user): the nested loop hands it its events. Set on
    // its thread, before events can reach it.
    void setTakesEventsInOwnSteps(bool on) { mTakesEventsInOwnSteps = on; }

protected:
    // Drops its queued events and timeouts. A derived destructor that runs
    // off the reactive's thread calls it while holding the dispatch lock, so
    // that no event of its is dispatched once the lock is let go and the
    // base parts are torn down.
    void purgePending();
    // For a derived destructor whose members are events that may still be
    // queued (reused events): takes the dispatch lock, leaves the chart and
    // purges, and hands the lock back so the rest of the teardown runs
    // before any step can.
    std::unique_lock<std::recursive_mutex> leaveQueue();

private:
    friend class OMThread;
    // One step: start event or consumeEvent; dispatch lock held.
    OMTakeResult runStep(OMEvent& ev);
    // After the outermost step: terminate handling. False when the reactive
    // is gone (destroyed).
    bool afterStep();
    void runCompletionSteps();
    bool isDying() const { return mDying.load(std::memory_order_acquire); }
    // The start of a chart's teardown (OMChartPtr): a step of it running on
    // its thread ends first, its queued events (the start among them) and
    // timeouts go, and no step begins afterwards. The lock is handed back,
    // so the states go before any other step runs.
    std::unique_lock<std::recursive_mutex> leaveForTeardown();
    template <class Chart> friend class OMChartPtr;
    OMTakeResult offer(OMEvent& ev);

    std::atomic<OMThread*> mThread;
    OMComponentState* mRoot = nullptr;
    const OMEvent* mCurrentEvent = nullptr;
    int mStepDepth = 0;
    std::atomic<bool> mStarted { false };
    std::atomic<bool> mTerminated { false };
    // Its chart is being torn down: posts, starts and timeouts are refused,
    // and its thread dispatches nothing more to it.
    std::atomic<bool> mDying { false };
    bool mTerminateHandled = false;
    bool mDeferralReported = false;
    bool mTakesEventsInOwnSteps = false;
    bool mDeleteOnTerminate = false;
    OMEvent mStartEvent;
    OMProtected mGuard;
};

// The states of a chart, owned through an opaque pointer: the owner's header
// declares only `struct Chart;` and an OMChartPtr<Chart> member, and the
// chart's .cpp defines the states (oxf/OMChart.h) and makes them.
template <class Chart> class OMChartPtr {
public:
    OMChartPtr() = default;
    ~OMChartPtr() { reset(); }
    OMChartPtr(const OMChartPtr&) = delete;
    OMChartPtr& operator=(const OMChartPtr&) = delete;

    // Where Chart is complete (the chart's .cpp); the deleter is recorded
    // there, so the owner's destructor may be implicit. The owner leaves its
    // thread before the states go: as the owner's last member, that is
    // before the rest of it is torn down too.
    template <class... Args> Chart& make(Args&&... args)
    {
        reset();
        mP = new Chart(std::forward<Args>(args)...);
        mDelete = [](Chart* c) {
            const auto step = static_cast<OMReactive&>(c->owner()).leaveForTeardown();
            delete c;
        };
        return *mP;
    }
    void reset()
    {
        if (Chart* c = std::exchange(mP, nullptr))
            mDelete(c);
    }
    Chart* get() const { return mP; }
    Chart* operator->() const { return mP; }
    Chart& operator*() const { return *mP; }
    explicit operator bool() const { return mP != nullptr; }

private:
    Chart* mP = nullptr;
    void (*mDelete)(Chart*) = nullptr;
};
