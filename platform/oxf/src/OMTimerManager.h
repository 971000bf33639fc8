#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "oxf/OMEvent.h"

class OMReactive;

class OMOSTimer;
class OMThread;

// Pending timeouts in a min-heap ordered by (due tick, sequence). At each
// tick the due ones are queued to their reactives' threads in heap order.
//
// A tick timer that can pause runs only while a timeout is pending or the
// tick is held: the tick that finds nothing left suspends it, and the next
// schedule resumes it on the same period grid, with the counting moved on as
// if every tick of the pause had happened, so a timeout armed after a pause
// is due at the same tick as with a tick that never stopped.
class OMTimerManager {
public:
    static OMTimerManager* instance(); // nullptr when the framework is not initialised
    static void create(unsigned tickMs, std::size_t initialCapacity);
    static void destroy();

    OMTimeoutHandle schedule(OMReactive* r, unsigned ms);
    void cancel(OMReactive* r, OMTimeoutHandle h);
    void cancelAll(OMReactive* r);
    // At dispatch of a timeout: true once for a fired timeout not cancelled since.
    bool takeFired(OMTimeoutHandle h);
    void tick();
    // For timer-paced parking: how many ticks ahead the first timeout for a
    // reactive of t is due (0: none, or the tick paused), and when the tick
    // that many ahead is expected (Clock µs; kNoDeadline while paused).
    unsigned ticksAheadFor(const OMThread& t) const;
    std::int64_t expectedTickUs(unsigned ahead) const;

    // The tick timer (OXF owns it). suspended: it was paused before it came
    // here and pauses again whenever nothing needs it; otherwise it runs until
    // it is detached.
    void attachTicker(OMOSTimer* ticker, bool suspended);
    void detachTicker();
    // Counted holds that keep the tick running with no timeout pending; they
    // outlive a clean-up, so a hold taken before initialisation counts.
    static void holdTick();
    static void releaseTick();

    void setHardLimit(std::size_t limit); // 0: none (tests exercise refusal with it)
    std::size_t pendingCount() const;
    std::uint64_t tickCount() const;
    bool isTicking() const;

private:
    OMTimerManager(unsigned tickMs, std::size_t initialCapacity);
    ~OMTimerManager();

    struct Entry {
        std::uint64_t dueTick;
        std::uint64_t seq;
        std::int64_t dueUs;
        OMReactive* reactive;
        // The reactive's thread when it was armed: a parking thread's look
        // at the heap then reads no reactive (the tick asks the reactive).
        OMThread* thread;
        OMTimeout* event;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const
        {
            return a.dueTick != b.dueTick ? a.dueTick > b.dueTick : a.seq > b.seq;
        }
    };
    void resumeLocked(); // mMu held

    struct Fired {
        std::uint64_t seq;
        OMReactive* reactive;
    };

    mutable std::mutex mMu;
    std::vector<Entry> mHeap;
    std::vector<Entry> mRetry;
    std::vector<Fired> mFired; // queued, not yet dispatched
    std::int64_t mTickUs;
    std::uint64_t mTickCount = 0;
    std::int64_t mLastTickUs;
    std::size_t mInitialCapacity;
    std::size_t mHardLimit = 0;
    bool mWarned = false;
    OMOSTimer* mTicker = nullptr;
    bool mOnDemand = false;
    bool mTicking = true;
};
