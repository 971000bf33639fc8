/*
 * Gives a queued message's reference back once, either early or from the destructor.
 */
#include "messaging/msgi/evmsgireceive.h"

#include "messaging/msgi/imessage.h"

namespace MSGI {

evMSGIReceive::evMSGIReceive(IMessage* message, IMsgReceiver* receiver)
    : mMessage(message)
    , mReceiver(receiver)
{
}

evMSGIReceive::~evMSGIReceive() { releaseMessage(); }

void evMSGIReceive::releaseMessage()
{
    // Cleared before the release, so after an early call the destructor finds null and releases
    // nothing.
    IMessage* message = mMessage;
    mMessage = nullptr;
    if (message != nullptr)
        message->release();
}

evMSGITimerTick::evMSGITimerTick(IMsgReceiver* receiver)
    : mReceiver(receiver)
{
    setDeleteAfterConsume(false);
}

} // namespace MSGI
