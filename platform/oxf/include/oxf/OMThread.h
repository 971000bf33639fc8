#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "oxf/OMEvent.h"
#include "oxf/OXF.h"
#include "platform/os/Activity.h"
#include "platform/os/Thread.h"

class OMReactive;

// A framework thread: an OS thread with its own ordered event queue.
class OMThread {
public:
    // growQueue: a queue that doubles when full; otherwise a full queue refuses.
    explicit OMThread(const char* name = nullptr, int priority = 0, std::size_t stackSize = OXF::defaultStackSize,
        std::size_t queueSize = OXF::defaultQueueSize, bool growQueue = false);
    // Ends the thread (two-step end) and joins it, unless called from itself.
    virtual ~OMThread();
    OMThread(const OMThread&) = delete;
    OMThread& operator=(const OMThread&) = delete;

    // Creates the OS thread, which runs execute().
    virtual void start();
    // The default event loop.
    virtual void execute();
    // Thread-safe. False when full or ended; the caller keeps ev (gen
    // disposes of it). Timeouts and end events are never refused for space.
    virtual bool queue(OMEvent* ev);

    // Building blocks of an event loop. Take and dispatch with the dispatch
    // lock held, so that a reactive destroyed from another thread cannot lose
    // its purge between the two.
    OMEvent* tryTakeEvent();
    void waitForEvent(); // until an event is queued; idle meanwhile
    // consumeEvent, completion steps, terminate handling, then delete unless
    // reusable. Events of a reactive in the middle of a step wait until it ends.
    void dispatch(OMEvent* ev);
    // The two-step end: the first end event queues a second one at the tail
    // (so everything queued before still runs) and answers false; the second
    // answers true and the loop returns.
    bool isEndOfThread(OMEvent* ev);
    // Busy/idle marks of a pass of the loop. An idle thread is woken as busy
    // by the next queue().
    void markBusy();
    void markIdle();
    std::recursive_mutex& dispatchLock() { return mDispatchLock; }
    // Posts the first end event through queue(), so a replacement loop is woken.
    void endThread();
    // Ends the thread and waits for its loop to return; no effect from the
    // thread itself. A class that replaces execute() or queue() calls it in
    // its own destructor, while its overrides still exist.
    void stop();

    std::uint32_t getOsThreadId() const { return mOsId.load(); }
    const std::string& getName() const { return mName; }
    bool setPriority(int osPriority);
    int getPriority() const { return mPriority.load(); }
    std::size_t pendingCount() const;
    // The same without what the tick queued (timeouts, message timer
    // ticks): it may wait for a thread parked until just after the tick, and
    // it is no work that others handed the thread.
    std::size_t pendingPostedCount() const;
    std::size_t capacity() const;
    bool isStarted() const { return mStarted.load(); }
    bool hasEnded() const;

    static OMThread* defaultThread();
    static OMThread* current();

    // How long (real time) the default loop of a thread that ran out of events
    // keeps looking at its queue before it parks; process-wide, 0 parks at
    // once. An answer that comes within it saves the sleep and the wake-up on
    // both sides; every look that finds nothing is CPU spent for nothing.
    static void setIdleSpinNs(unsigned ns);
    // Long enough for the answer of a partner that is still running; bridging
    // a partner's wake-up would take ten times as much, on every idle pass.
    static constexpr unsigned kDefaultIdleSpinNs = 2000;
    // A thread that posted to another framework thread and ran out of events
    // keeps looking, up to this long, while that thread is still working on
    // what it was handed: its answer saves this thread's sleep and wake-up.
    // It stops as soon as the other thread runs out of work itself; a thread
    // whose looks keep running out looks less and less often. 0: never.
    static void setAnswerSpinNs(unsigned ns);
    static unsigned answerSpinNs();
    static constexpr unsigned kDefaultAnswerSpinNs = 100000;

    // Timer-paced parking. A thread whose next work is something the
    // framework's tick queues for it (a timeout, a message timer's tick)
    // parks until a little after that tick and wakes by itself, so the tick
    // queues it without waking it: the kernel's timer, not the tick's thread,
    // pays the wake-up. What the tick queues keeps its tick and its order;
    // it waits at most kMaxPacedLateUs + kPacedSlackUs longer to be taken.
    // Real clock only.
    //
    // A tick source answers how many ticks ahead (1 = the next tick) it
    // queues something for the thread, 0 for none. The parking thread asks
    // it without its queue lock, so the source may take the lock it queues
    // under.
    using TickSource = unsigned (*)(const OMThread& thread);
    static void addTickSource(TickSource source);
    static void removeTickSource(TickSource source);
    // How long after its tick's expected time a paced thread wakes: from
    // the least, doubled (up to the most) each time it woke before its tick
    // came, back towards the least while the tick is on time. A tick's post
    // leaves a thread asleep that wakes within that plus kPacedSlackUs.
    static constexpr std::int64_t kPacedLateUs = 300;
    static constexpr std::int64_t kMaxPacedLateUs = 2000;
    static constexpr std::int64_t kPacedSlackUs = 700;
    // Around a tick's posts (the tick timer's callback): they may leave a
    // thread parked that wakes by itself in time. One thread at a time.
    class TickPosts {
    public:
        TickPosts();
        ~TickPosts();
        TickPosts(const TickPosts&) = delete;
        TickPosts& operator=(const TickPosts&) = delete;
    };

private:
    friend class OMReactive;
    friend class OMTimerManager;
    friend class OXF;

    bool push(OMEvent* ev, bool force, bool front = false); // mQmu held
    void wakeLocked(); // mQmu held
    // Removes every queued, in-hand or deferred event for r and disposes of them.
    void purge(OMReactive* r);
    void purgeTimeout(OMTimeoutHandle h);
    // Removes ev wherever it waits (queue, hand, deferred); dispatch lock held.
    void purgeEvent(OMEvent* ev);
    void reinsertDeferred(OMReactive* r);
    // Takes out of the queue, in place and keeping the order of the rest,
    // each event for which take(ev) says so; mQmu taken here.
    template <class Take> void takeQueued(Take take);
    // The same over the batch in hand and the deferred list; dispatch lock held.
    template <class Take> void takeHeld(Take take);
    // The default loop takes events in batches under one queue lock; the batch
    // in hand is touched only with the dispatch lock held (purge sees it too).
    bool fillHand(); // false when the queue is empty
    OMEvent* takeFromHand();
    void returnHand(); // what is left goes back to the queue front
    bool spinForEvent(); // a short look at the queue before parking
    // The Clock µs of the tick a parking thread may sleep for, or
    // platform::os::kNoDeadline.
    std::int64_t pacedTickUs() const;
    void setWorking(bool working);
    // The thread body around execute(); also the main loop on the caller.
    void run();
    void finish();
    bool waitEnded(int realMs);

    std::string mName;
    std::atomic<int> mPriority;
    std::size_t mStackSize;
    bool mGrow;

    mutable std::mutex mQmu;
    platform::os::WaitQueue mWaiters;
    std::vector<OMEvent*> mRing;
    std::size_t mHead = 0;
    std::size_t mCount = 0;
    std::size_t mLimit;
    std::atomic<std::size_t> mQueued { 0 }; // mCount, for spinForEvent
    // Slots of the process-wide working marks: a poster may still look at
    // the mark of a thread that is gone (a reused slot only misguides a spin).
    int mWorkSlot = -1;
    int mPartnerSlot = -1; // the thread this one posted to last; own thread only
    static constexpr unsigned kMaxAnswerMisses = 5;
    unsigned mAnswerMisses = 0; // in a row, for the back-off; own thread only
    unsigned mAnswerSkips = 0;
    bool mEndRequested = false;
    bool mClosing = false;
    bool mEnded = false;
    bool mIdleMarked = false;
    // While parked for a tick: when it wakes by itself (mQmu held).
    std::int64_t mPacedUntilUs = platform::os::kNoDeadline;
    std::int64_t mPacedLateUs = kPacedLateUs; // written by its own thread under mQmu
    // Something other than a tick was queued since the last park: a thread
    // woken only for ticks has no answer to look for.
    std::atomic<bool> mOtherPosts { true };
    platform::os::Activity::Record* mActivity = nullptr;
    std::condition_variable mEndedCv;

    static constexpr std::size_t kBatch = 32;
    OMEvent* mHand[kBatch] = {};
    std::size_t mHandPos = 0;
    std::size_t mHandCount = 0;
    std::atomic<std::size_t> mHandLeft { 0 };

    std::vector<OMEvent*> mDeferred; // dispatch lock held
    std::recursive_mutex mDispatchLock;
    std::atomic<bool> mStarted { false };
    std::atomic<std::uint32_t> mOsId { 0 };
    platform::os::Thread mOs;
    OMEvent mEndFirst;
    OMEvent mEndSecond;
};
