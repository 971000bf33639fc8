#include "messaging/msgi/evmsgireceive.h"

#include "frame/mmu/cuntypedmempool.h"
#include "messaging/msgi/imessage.h"

namespace MSGI {

namespace {

// The pool of every queued delivery of the process.
struct CReceivePool {
    CReceivePool() { pool.init(evMSGIReceive::kPoolSize, sizeof(evMSGIReceive), "evMSGIReceive"); }
    ~CReceivePool() { pool.deinit(); }
    MMU::CUntypedMemPool pool;
};

} // namespace

evMSGIReceive::evMSGIReceive(IMessage* message, IMsgReceiver* receiver)
    : OMEvent(kId), mMessage(message), mReceiver(receiver)
{
}

evMSGIReceive::~evMSGIReceive()
{
    releaseMessage();
}

void evMSGIReceive::releaseMessage()
{
    IMessage* message = mMessage;
    mMessage = nullptr;
    if (message != nullptr)
        message->release();
}

MMU::CUntypedMemPool& evMSGIReceive::getPool()
{
    static CReceivePool thePool;
    return thePool.pool;
}

void* evMSGIReceive::operator new(std::size_t size)
{
    return getPool().allocate(size);
}

void evMSGIReceive::operator delete(void* block)
{
    getPool().release(block);
}

} // namespace MSGI
