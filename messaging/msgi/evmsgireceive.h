#pragma once

#include "oxf/OMEvent.h"

#include <cstddef>

namespace MMU {
class CUntypedMemPool;
}

namespace MSGI {

class IMessage;
class IMsgReceiver;

// One queued delivery: the message (with one reference, held from queueing
// until the handler has returned) and its receiver (not owned). Whoever
// disposes of the event without consuming it (a refused post, the purge of
// a destroyed sink) releases the reference through the destructor.
class evMSGIReceive : public OMEvent {
public:
    static constexpr OMEventId kId = 11001;
    static constexpr std::size_t kPoolSize = 50000;

    // Takes over one reference to the message.
    evMSGIReceive(IMessage* message, IMsgReceiver* receiver);
    ~evMSGIReceive() override;

    IMessage* getMessage() const { return mMessage; }
    IMsgReceiver* getReceiver() const { return mReceiver; }
    // Gives the reference back now.
    void releaseMessage();

    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static MMU::CUntypedMemPool& getPool();

private:
    IMessage* mMessage;
    IMsgReceiver* mReceiver;
};

} // namespace MSGI
