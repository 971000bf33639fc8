/*
 * Queues messages for the GUI thread and turns timers into messages. push adds a message if there
 * is room, fold replaces a pending equal one, and pop waits until something has arrived. timerTick
 * counts the timers down and folds the due ones into the same queue, so a slow reader does not
 * pile up ticks. The queue belongs to the thread that constructed it, which debug builds check in
 * most calls.
 */
#include "peg/PegMessageQueue.h"

#include <algorithm>
#include <cstdio>

#include "oxf/OMThread.h"
#include "oxf/OXF.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegThing.h"

PegMessageQueue::PegMessageQueue()
    : mOwner(OMThread::current())
{
}

PegMessageQueue::~PegMessageQueue()
{
    // Another queue may have been installed since, and that one must stay registered.
    if (PegThing::messageQueue() == this)
        PegThing::setMessageQueue(nullptr);
}

bool PegMessageQueue::accept(std::uint16_t type)
{
    // Deletions and the end of the kit are bookkeeping, never input: they are
    // never refused for space, so nothing is left undeleted or running.
    if (mPending.size() < capacity || type == PegMessage::destroy || type == PegMessage::exit) {
        // Refusals are reported as a total once there is room again. A deletion let in while the
        // queue is still full does not end the count.
        if (mRefused != 0 && mPending.size() < capacity) {
            char text[128];
            std::snprintf(
                text, sizeof text, "PegMessageQueue: %zu messages were refused while the queue was full", mRefused);
            oxf::diagnostic(text);
            mRefused = 0;
        }
        return true;
    }
    // Only the first refusal in a row is reported, or a full queue would flood the diagnostics.
    if (mRefused++ == 0) {
        char text[128];
        std::snprintf(text, sizeof text,
            "PegMessageQueue: full with %zu messages; message %u and what follows is refused", capacity,
            static_cast<unsigned>(type));
        oxf::diagnostic(text);
    }
    return false;
}

void PegMessageQueue::push(const PegMessage& msg)
{
    checkThread();
    if (accept(msg.type))
        mPending.push_back(msg);
}

void PegMessageQueue::pop(PegMessage& out)
{
    checkThread();
    while (mPending.empty()) {
        // Without a wait function nothing could fill the queue here, so the caller gets an exit
        // message instead of an endless loop.
        if (!mWait) {
            oxf::reportAssertion(__FILE__, __LINE__, "PegMessageQueue: pop on an empty queue with no wait function");
            out = PegMessage(PegMessage::exit, PegThing::presentationManager());
            return;
        }
        // The wait may return without a message having come, hence the loop.
        mWait();
    }
    out = mPending.front();
    mPending.pop_front();
}

void PegMessageQueue::fold(const PegMessage& msg)
{
    checkThread();
    for (PegMessage& m : mPending) {
        // The newer message takes the old one's place in line. The queue does not grow, so this
        // works even when it is full.
        if (m.type == msg.type && m.target == msg.target && m.data == msg.data) {
            m = msg;
            return;
        }
    }
    push(msg);
}

void PegMessageQueue::purge(PegThing* thing)
{
    checkThread();
    if (!thing)
        return;
    // Only pending messages are removed; the thing's timers stay and need killTimer, where id 0
    // stands for all of them.
    std::erase_if(mPending, [thing](const PegMessage& m) { return m.target == thing; });
}

void PegMessageQueue::setTimer(PegThing* thing, std::uint16_t id, int first, int period)
{
    checkThread();
    if (!thing)
        return;
    period = std::max(period, 0);
    for (Timer& t : mTimers) {
        // Setting an existing timer restarts it, so a thing and id pair occurs once in the list.
        if (t.thing == thing && t.id == id) {
            t.count = first;
            t.period = period;
            return;
        }
    }
    mTimers.push_back(Timer { thing, id, first, period });
}

void PegMessageQueue::killTimer(PegThing* thing, std::uint16_t id)
{
    checkThread();
    std::erase_if(mTimers, [&](const Timer& t) { return t.thing == thing && (id == 0 || t.id == id); });
}

void PegMessageQueue::timerTick()
{
    checkThread();
    // Count first, post after: a fold of a derived queue may touch the list.
    std::vector<PegMessage> due;
    for (std::size_t i = 0; i < mTimers.size();) {
        Timer& t = mTimers[i];
        // With a first count of 1 and a period of 3 the timer is due on ticks 1, 4 and 7. A first
        // count of 0 or less is due on the next tick.
        if (--t.count > 0) {
            ++i;
            continue;
        }
        due.emplace_back(PegMessage::timer, t.thing, t.id);
        if (t.period > 0) {
            t.count = t.period;
            ++i;
        } else {
            // A one-shot timer is removed, and i stays put because the next timer has moved into
            // its place.
            mTimers.erase(mTimers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (const PegMessage& m : due)
        fold(m);
}

bool PegMessageQueue::hasTimer(const PegThing* thing, std::uint16_t id) const
{
    return std::any_of(mTimers.begin(), mTimers.end(), [&](const Timer& t) { return t.thing == thing && t.id == id; });
}

void PegMessageQueue::setWaitFunction(WaitFunction wait) { mWait = std::move(wait); }

void PegMessageQueue::checkThread() const
{
#ifndef NDEBUG
    if (OMThread::current() != mOwner)
        oxf::reportAssertion(__FILE__, __LINE__, "PegMessageQueue: used on another thread than the one that made it");
#endif
}
