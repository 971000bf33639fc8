#pragma once

#include "frame/bti/cmutex.h"
#include "io/pfei/cperitemmessage.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace PFEI {

class CLatestItemValueReceiver;

// Item values on their way to receivers on one thread, in the order they
// were published. A value of the receiver whose value was queued last
// replaces that one (unless the receiver keeps both), so a burst of one item
// goes as its latest value while the changes of interleaved items all arrive
// in turn. One message at a time is on its way to the thread; its handler
// hands out every value queued.
// The receivers of one queue live on one thread and leave it before it goes;
// their handlers do not destroy it.
class CItemValueQueue {
public:
    CItemValueQueue() = default;
    CItemValueQueue(const CItemValueQueue&) = delete;
    CItemValueQueue& operator=(const CItemValueQueue&) = delete;

private:
    friend class CMsgPFEItemValueChanged;
    friend class CLatestItemValueReceiver;

    struct SEntry {
        CLatestItemValueReceiver* receiver;
        double value;
    };

    // Publishing side (the channel's lock held): queues the value; true when
    // no message is on its way, so the caller sends one to the receiver.
    bool put(CLatestItemValueReceiver* receiver, double value);
    // That message was refused: the next value sends one again.
    void refused();
    // Receiving side: the values queued so far are handed out from now on,
    // and the next value sends a message again.
    void takeQueued();
    // The oldest value taken and not yet handed out, and whether it is the
    // last one.
    bool next(SEntry& out, bool& last);
    // The receiver leaves: its values go; when its message was on its way,
    // the next value sends one again.
    void forget(const CLatestItemValueReceiver* receiver);

    BTI::CMutex mLock;
    std::deque<SEntry> mQueued;
    std::deque<SEntry> mTaken;
    const CLatestItemValueReceiver* mCarrier = nullptr;
};

// An output item's new value, to the control panel's models and observers
// subscribed for its item id.
class CMsgPFEItemValueChanged : public CPerItemMessage<CMsgPFEItemValueChanged> {
public:
    static constexpr const char* kClassName = "CMsgPFEItemValueChanged";
    static constexpr std::uint16_t kPoolSize = 50000;
    using CMsgPFEItemValueChangedSender = MSGI::CTypedMsgSender<CMsgPFEItemValueChanged>;
    using CMsgPFEItemValueChangedReceiver = CPerItemReceiver<CMsgPFEItemValueChanged>;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("itemId", &CMsgPFEItemValueChanged::mItemId),
            MSGI::attribute("value", &CMsgPFEItemValueChanged::mValue));
    }

    // The receivers whose values go through a queue (a stepper's burst would
    // otherwise fill their thread's queue), with it. Entered by the
    // receiver's base, guarded by the channel's lock.
    struct SQueued {
        CLatestItemValueReceiver* receiver;
        CItemValueQueue* queue;
    };
    static std::map<const MSGI::IMsgReceiver*, SQueued>& queued()
    {
        static auto* const table = new std::map<const MSGI::IMsgReceiver*, SQueued>();
        return *table;
    }

    bool dispatchToReceivers(MSGI::IMsgReceiverList& channelList, MSGI::IMsgReceiver* target) override
    {
        TReceiverLists& lists = receiverLists();
        const auto it = lists.find(mItemId);
        if (it == lists.end())
            return false;
        MSGI::IMsgReceiverList& list = it->second;
        if (queued().empty())
            return CPerItemMessage::dispatchToReceivers(channelList, target);
        // The receivers listed now (an item has few; no allocation for
        // them); one that leaves meanwhile is passed over.
        constexpr std::uint32_t kInline = 8;
        std::array<MSGI::IMsgReceiver*, kInline> inlineCopy {};
        std::vector<MSGI::IMsgReceiver*> heapCopy;
        const std::uint32_t count = target != nullptr ? 1 : list.getCount();
        MSGI::IMsgReceiver** receivers = inlineCopy.data();
        if (count > kInline) {
            heapCopy.resize(count);
            receivers = heapCopy.data();
        }
        for (std::uint32_t i = 0; i < count; ++i)
            receivers[i] = target != nullptr ? target : list.at(i);
        bool accepted = false;
        for (std::uint32_t i = 0; i < count; ++i) {
            MSGI::IMsgReceiver* receiver = receivers[i];
            const auto entry = queued().find(receiver);
            if (entry == queued().end()) {
                accepted = list.deliver(*this, receiver) || accepted;
                continue;
            }
            CItemValueQueue& queue = *entry->second.queue;
            if (!queue.put(entry->second.receiver, mValue) || list.deliver(*this, receiver)) {
                accepted = true;
                continue;
            }
            // Refused: the next value goes on its way again.
            if (const auto still = queued().find(receiver); still != queued().end())
                still->second.queue->refused();
        }
        return accepted;
    }

    std::string mItemId;
    double mValue = 0.0;
};

// A receiver of an item's values through a queue (see CItemValueQueue): its
// own, so that it takes a burst as the latest value; one shared with the
// receivers of other items, so that they take their values in turn; or none
// (folds false), every value a message of its own.
class CLatestItemValueReceiver : public CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver {
public:
    ~CLatestItemValueReceiver() override
    {
        if (mQueue == nullptr)
            return;
        BTI::CScopedLock guard(CMsgPFEItemValueChanged::channel().getLock());
        CMsgPFEItemValueChanged::queued().erase(this);
        mQueue->forget(this);
        mQueue = nullptr;
    }

protected:
    explicit CLatestItemValueReceiver(bool folds = true)
    {
        if (!folds)
            return;
        mOwnQueue = std::make_unique<CItemValueQueue>();
        enter(*mOwnQueue);
    }
    explicit CLatestItemValueReceiver(CItemValueQueue& shared) { enter(shared); }
    virtual void onLatestValue(double value) = 0;
    // Whether a value may replace the one queued before it; a receiver to
    // which a crossing matters keeps both sides of it. Called with the
    // queue's lock held.
    virtual bool foldsInto(double /*queued*/, double /*value*/) const { return true; }

private:
    friend class CItemValueQueue;
    void enter(CItemValueQueue& queue)
    {
        BTI::CScopedLock guard(CMsgPFEItemValueChanged::channel().getLock());
        mQueue = &queue;
        CMsgPFEItemValueChanged::queued()[this] = { this, &queue };
    }

    void onMessage(const CMsgPFEItemValueChanged& message) final
    {
        if (mQueue == nullptr) {
            onLatestValue(message.mValue);
            return;
        }
        // The queue is left alone after the last value: that handler may end
        // a receiver with a queue of its own.
        CItemValueQueue& queue = *mQueue;
        queue.takeQueued();
        CItemValueQueue::SEntry entry {};
        bool last = false;
        while (!last && queue.next(entry, last))
            entry.receiver->onLatestValue(entry.value);
    }

    CItemValueQueue* mQueue = nullptr;
    std::unique_ptr<CItemValueQueue> mOwnQueue;
};

inline void subscribeItemValueChanged(
    MSGI::CTypedMsgReceiver<CMsgPFEItemValueChanged>* receiver, const std::string& itemId, bool on)
{
    CMsgPFEItemValueChanged::subscribe(receiver, itemId, on);
}

} // namespace PFEI
