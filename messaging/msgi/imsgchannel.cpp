/*
 * Publishes messages to a channel's receivers and, until messaging is started, holds first
 * publications in one process-wide list. publish stamps the message with its channel, then either
 * dispatches it under the channel's lock or passes it to addPending. startMessaging replays the
 * list through publish, which knows a replay by the channel already stamped on the message. The
 * kept message and a pending entry each own one reference.
 */
#include "messaging/msgi/imsgchannel.h"

#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgreceiver.h"
#include "messaging/msgi/msgiassert.h"

#include <atomic>
#include <vector>

namespace MSGI {

namespace {

    // A held first publication, with the receiver it was aimed at.
    struct CPendingEntry {
        IMessage* message;
        IMsgReceiver* target;
        // The target went away before the replay: the message reaches no one.
        bool targetGone;
    };

    // Messages published before messaging was started. Never destroyed, so
    // that no exit order can make it hand blocks to pools already gone.
    struct CPendingList {
        bool holding = true;
        // The system ends before the start: nothing is held any more.
        bool discarding = false;
        BTI::CMutex lock;
        std::vector<CPendingEntry> entries;
    };

    CPendingList& pendingList()
    {
        static CPendingList* list = new CPendingList();
        return *list;
    }

    std::atomic<bool> gMessagingStarted { false };

    // Gone targets are matched by no receiver.
    IMsgReceiver* const kGoneTarget = reinterpret_cast<IMsgReceiver*>(alignof(IMsgReceiver*));

} // namespace

TCSI::CTraceArea& traceArea()
{
    static TCSI::CTraceArea area("MSGI", TCSI::eTraceWarning);
    return area;
}

IMsgChannel::IMsgChannel(const char* name)
    : mName(name != nullptr ? name : "")
    , mTraceArea(mName, TCSI::eTraceWarning)
{
    if (name == nullptr)
        reportAssertion("imsgchannel", 36);
}

IMsgChannel::~IMsgChannel() { clearKeptMessage(); }

bool IMsgChannel::publish(IMessage* message, IMsgReceiver* target)
{
    if (message == nullptr)
        return false;
    // A fresh message arrives with count 0. This reference keeps it alive during the call, and the
    // release at the end destroys it if nothing else, such as the kept slot or a pending entry,
    // holds one.
    message->addRef();
    IMsgChannel* previous = message->getPublishedChannel();
    message->setChannel(this);

    bool result;
    // Before the start, a message new to this channel is held. One already stamped with it goes
    // straight to dispatch; otherwise a replay would only queue it again.
    if (!gMessagingStarted.load(std::memory_order_acquire) && previous != this) {
        bool hasReceivers;
        {
            BTI::CScopedLock guard(mLock);
            if (message->isKeptByChannel())
                keep(message);
            hasReceivers = mReceivers.getCount() > 0;
        }
        // Called with the channel's lock given back: flushPending takes a channel's lock while it
        // holds the list's, and the opposite order here could deadlock.
        addPending(message, target);
        result = hasReceivers;
    } else {
        result = dispatch(message, target);
    }
    message->release();
    return result;
}

bool IMsgChannel::dispatch(IMessage* message, IMsgReceiver* target)
{
    BTI::CScopedLock guard(mLock);
    // Kept before delivery, so a message without receivers, or dropped for want of pool room,
    // still becomes the kept one.
    if (message->isKeptByChannel())
        keep(message);
    bool delivered = message->dispatchToReceivers(mReceivers, target);
    if (!delivered && mTraceArea.isEnabled(TCSI::eTraceInfo)) {
        auto line = mTraceArea.openLine(TCSI::eTraceInfo, TCSI::eKindIn);
        line->writeLong(static_cast<std::int32_t>(message->getSequenceNumber())).writeText(" No receiver!");
    }
    return delivered;
}

void IMsgChannel::keep(IMessage* message)
{
    if (mKeptMessage == message)
        return;
    message->addRef();
    IMessage* old = mKeptMessage;
    mKeptMessage = message;
    if (old != nullptr)
        old->release();
}

IMessage* IMsgChannel::getKeptMessage()
{
    BTI::CScopedLock guard(mLock);
    // No reference is added for the caller: a newer kept message or clearKeptMessage may release
    // this one, so the pointer is good only while the message stays kept.
    return mKeptMessage;
}

void IMsgChannel::clearKeptMessage()
{
    IMessage* old;
    {
        BTI::CScopedLock guard(mLock);
        old = mKeptMessage;
        mKeptMessage = nullptr;
    }
    if (old != nullptr)
        old->release();
}

void IMsgChannel::addReceiver(IMsgReceiver* receiver)
{
    BTI::CScopedLock guard(mLock);
    mReceivers.add(receiver);
}

// Waits for a dispatch on another thread to end, since dispatch holds the same lock while it goes
// through the list.
void IMsgChannel::removeReceiver(IMsgReceiver* receiver)
{
    BTI::CScopedLock guard(mLock);
    mReceivers.remove(receiver);
}

void IMsgChannel::addSender(IMsgSender* sender)
{
    BTI::CScopedLock guard(mLock);
    mSenders.add(sender);
}

void IMsgChannel::removeSender(IMsgSender* sender)
{
    BTI::CScopedLock guard(mLock);
    mSenders.remove(sender);
}

std::uint32_t IMsgChannel::getReceiverCount()
{
    BTI::CScopedLock guard(mLock);
    return mReceivers.getCount();
}

std::uint32_t IMsgChannel::getSenderCount()
{
    BTI::CScopedLock guard(mLock);
    return mSenders.getCount();
}

void IMsgChannel::addPending(IMessage* message, IMsgReceiver* target)
{
    CPendingList& pending = pendingList();
    BTI::CScopedLock guard(pending.lock);
    if (pending.discarding)
        return;
    if (pending.holding) {
        message->addRef();
        pending.entries.push_back({ message, target, false });
        return;
    }
    // Holding has ended but the started flag is not set yet.
    IMsgChannel* channel = message->getPublishedChannel();
    if (channel == nullptr)
        return;
    message->addRef();
    // The message already carries this channel's stamp, so the call dispatches and does not come
    // back here.
    channel->publish(message, target);
    message->release();
}

void IMsgChannel::flushPending()
{
    CPendingList& pending = pendingList();
    BTI::CScopedLock guard(pending.lock);
    // By index: the replaying thread may append while it replays, and those
    // messages are replayed too.
    for (std::size_t i = 0; i < pending.entries.size(); ++i) {
        // A copy, because an append during the replay may move the vector's elements.
        CPendingEntry entry = pending.entries[i];
        IMsgChannel* channel = entry.message->getPublishedChannel();
        if (channel == nullptr)
            continue;
        entry.message->addRef();
        // A null target stands for all receivers, so a target that went away is replaced by a
        // marker that matches none.
        channel->publish(entry.message, entry.targetGone ? kGoneTarget : entry.target);
        entry.message->release();
    }
    std::vector<CPendingEntry> held;
    held.swap(pending.entries);
    // Still under the list's lock: a thread waiting in addPending then finds holding over and
    // publishes directly, instead of adding an entry that this replay has missed.
    pending.holding = false;
    pending.discarding = false;
    for (CPendingEntry& entry : held)
        entry.message->release();
}

void IMsgChannel::forgetPendingTarget(IMsgReceiver* receiver)
{
    if (gMessagingStarted.load(std::memory_order_acquire))
        return;
    CPendingList& pending = pendingList();
    BTI::CScopedLock guard(pending.lock);
    for (CPendingEntry& entry : pending.entries) {
        if (entry.target == receiver && !entry.targetGone) {
            // The address is cleared because a new receiver may be built there, and the mark is
            // needed because null alone would mean all receivers. The entry stays in place, so a
            // running replay's index remains valid.
            entry.target = nullptr;
            entry.targetGone = true;
        }
    }
}

void IMsgChannel::discardPending()
{
    CPendingList& pending = pendingList();
    std::vector<CPendingEntry> held;
    {
        BTI::CScopedLock guard(pending.lock);
        if (gMessagingStarted.load(std::memory_order_acquire) || !pending.holding)
            return;
        pending.discarding = true;
        held.swap(pending.entries);
    }
    for (CPendingEntry& entry : held)
        entry.message->release();
}

void IMsgChannel::startMessaging()
{
    // The flag comes second: set first, it would let a new publication overtake the held ones.
    flushPending();
    gMessagingStarted.store(true, std::memory_order_release);
}

bool IMsgChannel::isMessagingStarted() { return gMessagingStarted.load(std::memory_order_acquire); }

void IMsgChannel::resetMessaging()
{
    CPendingList& pending = pendingList();
    std::vector<CPendingEntry> held;
    {
        BTI::CScopedLock guard(pending.lock);
        held.swap(pending.entries);
        pending.holding = true;
        pending.discarding = false;
        // Changed under the list's lock with the other two flags, because discardPending tests it
        // there together with holding.
        gMessagingStarted.store(false, std::memory_order_release);
    }
    for (CPendingEntry& entry : held)
        entry.message->release();
}

} // namespace MSGI
