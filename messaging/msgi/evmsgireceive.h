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

} // namespace MSGI
