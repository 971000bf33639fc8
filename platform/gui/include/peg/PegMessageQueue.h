#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "peg/PegMessage.h"

class OMThread;
class PegThing;

// The kit's message queue and its timers. The four queue operations are
// virtual so that a host can keep the pending messages itself; the timer
// list stays here and posts through fold.
//
// The queue's own store holds at most capacity messages: a message that
// finds it full is refused with a warning through the framework's
// diagnostic sink, and folds onto pending messages still land. Destroy (3)
// and exit (21) are bookkeeping and never refused for space.
class PegMessageQueue {
public:
    static constexpr std::size_t capacity = 500;
    static constexpr int tickMs = 50; // one timer count

    // What pop calls while the queue is empty: the host's wait for input.
    using WaitFunction = std::function<void()>;

    PegMessageQueue();
    virtual ~PegMessageQueue();
    PegMessageQueue(const PegMessageQueue&) = delete;
    PegMessageQueue& operator=(const PegMessageQueue&) = delete;

    virtual void push(const PegMessage& msg);
    // The oldest message; waits through the wait function while there is
    // none. With no wait function an empty queue is a program fault: it is
    // reported and answered with exit (21), so a loop ends instead of hanging.
    virtual void pop(PegMessage& out);
    // Replaces the first pending message of the same type, target and data,
    // else pushes.
    virtual void fold(const PegMessage& msg);
    // Drops every pending message for thing.
    virtual void purge(PegThing* thing);

    // Timer id of thing: due after first ticks, then every period ticks
    // (0: once). Setting a running timer restarts it.
    void setTimer(PegThing* thing, std::uint16_t id, int first, int period);
    // id 0: every timer of thing.
    void killTimer(PegThing* thing, std::uint16_t id);
    // One tick: every timer counts down; at zero it folds timer (31) with
    // data = id to its thing.
    void timerTick();
    bool hasTimer(const PegThing* thing, std::uint16_t id) const;

    void setWaitFunction(WaitFunction wait);
    std::size_t pendingCount() const { return mPending.size(); }
    bool isEmpty() const { return mPending.empty(); }

protected:
    void checkThread() const;

private:
    struct Timer {
        PegThing* thing;
        std::uint16_t id;
        int count;
        int period;
    };
    bool accept(std::uint16_t type); // room for one more; warns at the first refusal of a run

    std::deque<PegMessage> mPending;
    std::vector<Timer> mTimers;
    WaitFunction mWait;
    std::size_t mRefused = 0;
    OMThread* mOwner = nullptr;
};
