#pragma once

// A pre-made event that its owner posts to a reactive again and again: it
// is never deleted after dispatch, and it is never in a queue twice. A post
// while the event still waits in the queue is dropped and counted, since
// queueing one object twice would dispatch it twice in a row. The reactive
// calls take() on each event it is handed, before it handles it, so that a
// handler may post the same event again.
//
// The events outlive the reactive's own destructor, which removes them from
// the queue: the owner holds them in a base that comes before OMReactive.

#include "oxf/OMEvent.h"
#include "oxf/OMReactive.h"

#include <atomic>
#include <cstdint>

namespace MMU {

template <class Ev> class CReusableEvent {
public:
    CReusableEvent() { mEvent.setDeleteAfterConsume(false); }
    CReusableEvent(const CReusableEvent&) = delete;
    CReusableEvent& operator=(const CReusableEvent&) = delete;

    // Any thread. False when dropped (still queued) or refused.
    bool post(OMReactive& target)
    {
        if (mQueued.exchange(true, std::memory_order_acq_rel)) {
            mDropped.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        if (!target.gen(&mEvent)) {
            mQueued.store(false, std::memory_order_release);
            return false;
        }
        return true;
    }

    // True when ev is this event; it is then no longer queued.
    bool take(const OMEvent& ev)
    {
        if (&ev != &mEvent)
            return false;
        mQueued.store(false, std::memory_order_release);
        return true;
    }

    bool isQueued() const { return mQueued.load(std::memory_order_acquire); }
    std::uint32_t getDroppedCount() const { return mDropped.load(std::memory_order_relaxed); }
    Ev& get() { return mEvent; }

private:
    Ev mEvent;
    std::atomic<bool> mQueued { false };
    std::atomic<std::uint32_t> mDropped { 0 };
};

} // namespace MMU
