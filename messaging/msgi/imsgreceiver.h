#pragma once

#include "messaging/msgi/imsgreceiverthread.h"

#include <atomic>

namespace MSGI {

class IMessage;
class IMsgChannel;
class IMsgSender;

// Base of every receiver. The thread record is a virtual base, so all the
// receivers of one object share one thread and one event queue. Construct
// receivers on the thread that is to run their handlers.
//
// A receiver is listed by this base's constructor and unlisted by its
// destructor, while the derived constructors and destructors run outside
// that window. Delivery from other threads therefore reads only what this
// base holds and never the object's dynamic type; queued handlers run on
// the receiver's own thread, which is busy constructing or destroying it
// meanwhile, so they see only whole objects. Hence: destroy a receiver on
// its own thread too, and switch direct calls on only once the object is
// whole (a direct call runs on the publishing thread).
class IMsgReceiver : public virtual IMsgReceiverThread {
public:
    // With a channel: registers at once. typedTag: the typed receiver class
    // this base belongs to (CTypedMsgReceiver), so that the typed handler is
    // found without a look-up through the dynamic type.
    explicit IMsgReceiver(IMsgChannel* channel, const void* typedTag = nullptr);
    ~IMsgReceiver() override;

    IMsgReceiver(const IMsgReceiver&) = delete;
    IMsgReceiver& operator=(const IMsgReceiver&) = delete;

    // Default: the message dispatches itself to the typed handler. A
    // receiver that takes any class overrides it.
    virtual void receive(IMessage& message);

    // Back into the channel's list (no effect when present), or out of it.
    void attachToChannel();
    void detachFromChannel();
    // On: handlers run at once on the sending thread, with the channel
    // locked.
    void setDirectCall(bool on) { mDirectCall.store(on, std::memory_order_release); }
    bool isDirectCall() const { return mDirectCall.load(std::memory_order_acquire); }
    // Messages of this sender are refused (an object that sends and
    // receives one class gives its own sender).
    void setIgnoredSender(IMsgSender* sender) { mIgnoredSender.store(sender, std::memory_order_release); }
    IMsgChannel* getChannel() const { return mChannel; }
    // The object's thread record, reachable without its dynamic type.
    const IMsgReceiverThread& getThreadRecord() const { return *mThreadRecord; }
    IMsgReceiverThread& getThreadRecord() { return *mThreadRecord; }
    const void* getTypedTag() const { return mTypedTag; }

    // Runs the handler at once (direct call) or queues the message to the
    // receiver's thread; false for a message of the ignored sender and when
    // the thread's queue refused it.
    bool accept(IMessage& message);

private:
    std::atomic<IMsgSender*> mIgnoredSender { nullptr };
    std::atomic<bool> mDirectCall { false };
    IMsgChannel* mChannel;
    // Found while this base is built; the way to the virtual base otherwise
    // reads the vptr that derived constructors write concurrently.
    IMsgReceiverThread* const mThreadRecord;
    const void* const mTypedTag;
};

} // namespace MSGI
