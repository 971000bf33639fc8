#pragma once

#include "trace/seri/icomplextype.h"

#include <atomic>
#include <cstdint>

namespace TCSI {
class CTraceArea;
}

namespace MSGI {

class IMsgChannel;
class IMsgReceiver;
class IMsgReceiverList;
class IMsgSender;

// Base of every message. One instance is shared by all its receivers and
// counted; it goes back to its pool (or the heap) on the last release. A
// freshly built message has count 0 and belongs to the layer once it is sent.
class IMessage : public SERI::IComplexType {
public:
    IMessage();
    // Asserts when references are left.
    ~IMessage() override;

    IMessage(const IMessage&) = delete;
    IMessage& operator=(const IMessage&) = delete;

    // Serialisation defaults.
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    // Calls the receiver's typed handler with this message.
    virtual void dispatchTo(IMsgReceiver& receiver) = 0;
    // The class's channel; none for classes that are never published.
    virtual IMsgChannel* getChannel() const = 0;
    // Back to the class's pool, or to the heap.
    virtual void destroy() = 0;
    // Hands the message to the receivers of its channel (the channel's lock
    // is held). Overrides may record state of their class here.
    virtual bool dispatchToReceivers(IMsgReceiverList& receivers, IMsgReceiver* target);
    // A receiver of every message of the class joins (on) or leaves (off)
    // the lists that deliver them: the channel's list here; classes that
    // deliver through lists of their own override it.
    virtual void listenToClass(IMsgReceiver& receiver, bool on);
    virtual void traceReceive(TCSI::CTraceArea& area, IMsgReceiver& receiver);
    virtual void traceSend(TCSI::CTraceArea& area);
    // The channel keeps the latest published instance.
    virtual bool isKeptByChannel() const { return false; }
    // False: dropped while the class's pool has no free block.
    virtual bool isAlwaysDelivered() const { return true; }
    virtual std::int32_t hasPoolRoom() const { return 1; }

    void addRef() const;
    // The last release destroys the message.
    void release() const;
    std::int32_t getRefCount() const { return mRefCount.load(std::memory_order_acquire); }

    // Publication stamps: channel, time, and the send trace when the
    // channel's area is at Info.
    void setChannel(IMsgChannel* channel);
    // The channel the message was last published on (none before).
    IMsgChannel* getPublishedChannel() const { return mChannel; }
    // Runs the receiver's handler, then the receipt trace.
    void handleBy(IMsgReceiver& receiver);
    // µs since the last publication.
    std::int32_t getElapsedUs() const;
    std::uint64_t getPublicationTime() const { return mPublicationTime; }

    IMsgSender* getSender() const { return mSender; }
    void setSender(IMsgSender* sender) { mSender = sender; }
    std::uint32_t getSequenceNumber() const { return mSequenceNumber; }

    bool isPooled() const { return mPooled; }
    // Creators that take the message from the heap clear it.
    void setPooled(bool pooled) { mPooled = pooled; }

private:
    bool mPooled = true;
    IMsgChannel* mChannel = nullptr;
    IMsgSender* mSender = nullptr;
    std::uint16_t mObjectId = 0;
    mutable std::atomic<std::int32_t> mRefCount { 0 };
    std::uint64_t mPublicationTime = 0;
    std::uint32_t mSequenceNumber;
};

} // namespace MSGI
