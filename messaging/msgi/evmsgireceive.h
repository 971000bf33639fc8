#pragma once

#include "frame/mmu/ctypedevent.h"

namespace MSGI {

class IMessage;
class IMsgReceiver;

// One queued delivery: the message (with one reference, held from queueing
// until the handler has returned) and its receiver (not owned). Whoever
// disposes of the event without consuming it (a refused post, the purge of
// a destroyed sink) releases the reference through the destructor.
class evMSGIReceive : public MMU::CTypedEvent<evMSGIReceive, 11001, 50000> {
public:
    ZEL_EVENT(evMSGIReceive)

    // Takes over one reference to the message.
    evMSGIReceive(IMessage* message, IMsgReceiver* receiver);
    ~evMSGIReceive() override;

    IMessage* getMessage() const { return mMessage; }
    IMsgReceiver* getReceiver() const { return mReceiver; }
    // Gives the reference back now.
    void releaseMessage();

private:
    IMessage* mMessage;
    IMsgReceiver* mReceiver;
};

// The tick of one message timer: made with its timer and queued again at each
// expiry, never deleted by the framework and never from a pool, so that a tick
// allocates nothing and counts no reference: the shared tick message belongs to
// the timer table, which outlives the framework's threads. The timer takes the
// event out of the queue before it goes (IMsgReceiverThread::withdraw).
class evMSGITimerTick : public MMU::CTypedEvent<evMSGITimerTick, 11002, 0> {
public:
    ZEL_EVENT(evMSGITimerTick)

    explicit evMSGITimerTick(IMsgReceiver* receiver);

    IMessage* getMessage() const { return mMessage; }
    IMsgReceiver* getReceiver() const { return mReceiver; }
    // Not counted: the timer table's shared tick.
    void setMessage(IMessage* message) { mMessage = message; }

private:
    IMessage* mMessage = nullptr;
    IMsgReceiver* mReceiver;
};

} // namespace MSGI
