/*
 * Ties a receiver to its channel and decides for each message whether to refuse it, run its
 * handler at once on the calling thread or queue it through the thread record.
 */
#include "messaging/msgi/imsgreceiver.h"

#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgchannel.h"

namespace MSGI {

IMsgReceiver::IMsgReceiver(IMsgChannel* channel, const void* typedTag)
    : mChannel(channel)
    , mThreadRecord(this)
    , mTypedTag(typedTag)
{
    if (channel != nullptr)
        channel->addReceiver(this);
}

IMsgReceiver::~IMsgReceiver()
{
    if (mChannel != nullptr)
        mChannel->removeReceiver(this);
    IMsgChannel::forgetPendingTarget(this);
}

void IMsgReceiver::receive(IMessage& message) { message.dispatchTo(*this); }

void IMsgReceiver::attachToChannel()
{
    if (mChannel != nullptr)
        mChannel->addReceiver(this);
}

void IMsgReceiver::detachFromChannel()
{
    if (mChannel != nullptr)
        mChannel->removeReceiver(this);
}

bool IMsgReceiver::accept(IMessage& message)
{
    // Checked ahead of the direct-call branch, so the ignored sender is refused in both modes.
    // Without the null test, a message with no sender would be refused whenever none is set.
    IMsgSender* ignored = mIgnoredSender.load(std::memory_order_acquire);
    if (ignored != nullptr && message.getSender() == ignored)
        return false;
    if (isDirectCall()) {
        message.handleBy(*this);
        return true;
    }
    // A refused post is not a delivery.
    return mThreadRecord->deliver(message, *this);
}

} // namespace MSGI
