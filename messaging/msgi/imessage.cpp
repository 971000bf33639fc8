/*
 * Counts, stamps and delivers one shared message. Publication sets channel and time through
 * setChannel; dispatchToReceivers then hands the message to the receiver list or drops it for want
 * of pool room, and handleBy runs a receiver's handler. References held along the way keep the
 * message alive until the last release calls destroy.
 */
#include "messaging/msgi/imessage.h"

#include "frame/ossi/iosservicemgr.h"
#include "messaging/msgi/cmsgtracer.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/msgi/imsgreceiver.h"
#include "messaging/msgi/imsgreceiverlist.h"
#include "messaging/msgi/msgiassert.h"

namespace MSGI {

namespace {
    // The first message of the process gets 1.
    std::atomic<std::uint32_t> gSequenceCounter { 0 };
} // namespace

IMessage::IMessage()
    : mSequenceNumber(gSequenceCounter.fetch_add(1, std::memory_order_relaxed) + 1)
{
}

IMessage::~IMessage()
{
    if (mRefCount.load(std::memory_order_acquire) != 0)
        reportAssertion("imessage", 87);
}

void IMessage::listenToClass(IMsgReceiver& receiver, bool on)
{
    if (on)
        receiver.attachToChannel();
    else
        receiver.detachFromChannel();
}

bool IMessage::dispatchToReceivers(IMsgReceiverList& receivers, IMsgReceiver* target)
{
    // Pool room is asked for only when the message may be dropped. The message already holds its
    // own block by then: in a pool of 8, the one that took the last block finds 0 free and is
    // dropped.
    if (isAlwaysDelivered() || hasPoolRoom() != 0)
        return receivers.deliver(*this, target);
    TCSI::CTraceArea& area = traceArea();
    if (area.isEnabled(TCSI::eTraceWarning)) {
        auto line = area.openLine(TCSI::eTraceWarning, TCSI::eKindDefault);
        line->writeText("Pool ")
            .writeText(mChannel != nullptr ? mChannel->getName() : getClassName())
            .writeText(" is full, msg is ignored and not sent");
    }
    return false;
}

void IMessage::traceReceive(TCSI::CTraceArea& area, IMsgReceiver& receiver)
{
    CMsgTracer tracer(&area);
    tracer.traceReceive(*this, receiver);
}

void IMessage::traceSend(TCSI::CTraceArea& area)
{
    CMsgTracer tracer(&area);
    tracer.traceSend(*this);
}

void IMessage::addRef() const { mRefCount.fetch_add(1, std::memory_order_relaxed); }

void IMessage::release() const
{
    // fetch_sub returns the count before the subtraction, so 1 means the last reference; the
    // acquire-release order makes the other holders' writes visible before destroy.
    if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        const_cast<IMessage*>(this)->destroy();
}

void IMessage::setChannel(IMsgChannel* channel)
{
    mChannel = channel;
    OSSI::readHighResCounter(mPublicationTime);
    if (channel != nullptr && channel->getTraceArea().isEnabled(TCSI::eTraceInfo))
        traceSend(channel->getTraceArea());
}

void IMessage::handleBy(IMsgReceiver& receiver)
{
    // mChannel is read after the handler, so the caller's reference must last until this returns.
    receiver.receive(*this);
    if (mChannel != nullptr && mChannel->getTraceArea().isEnabled(TCSI::eTraceInfo))
        traceReceive(mChannel->getTraceArea(), receiver);
}

std::int32_t IMessage::getElapsedUs() const
{
    std::uint64_t now = 0;
    OSSI::readHighResCounter(now);
    return OSSI::getCounterDifferenceUs(mPublicationTime, now);
}

} // namespace MSGI
