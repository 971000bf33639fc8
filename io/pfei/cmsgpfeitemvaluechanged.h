#pragma once

#include "io/pfei/cperitemmessage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace PFEI {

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

    // What a receiver that needs only an item's latest value keeps: while one
    // value is on its way to the receiver's thread, later ones replace it
    // there instead of queueing a message each (a stepper's burst would
    // otherwise fill the thread's queue). Entered by the receiver's base,
    // guarded by the channel's lock; the map's entries never move.
    struct CFold {
        std::atomic<double> latest { 0.0 };
        std::atomic<bool> onItsWay { false };
    };
    static std::map<const MSGI::IMsgReceiver*, CFold>& folds()
    {
        static auto* const table = new std::map<const MSGI::IMsgReceiver*, CFold>();
        return *table;
    }

    bool dispatchToReceivers(MSGI::IMsgReceiverList& channelList, MSGI::IMsgReceiver* target) override
    {
        TReceiverLists& lists = receiverLists();
        const auto it = lists.find(mItemId);
        if (it == lists.end())
            return false;
        MSGI::IMsgReceiverList& list = it->second;
        if (folds().empty())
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
            const auto fold = folds().find(receiver);
            if (fold == folds().end()) {
                accepted = list.deliver(*this, receiver) || accepted;
                continue;
            }
            fold->second.latest.store(mValue);
            if (fold->second.onItsWay.exchange(true) || list.deliver(*this, receiver)) {
                accepted = true;
                continue;
            }
            // Refused: the next value goes on its way again.
            if (const auto still = folds().find(receiver); still != folds().end())
                still->second.onItsWay.store(false);
        }
        return accepted;
    }

    std::string mItemId;
    double mValue = 0.0;
};

// A receiver of an item's latest value (see CFold); with folds false every
// value reaches the handler in turn.
class CLatestItemValueReceiver : public CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver {
public:
    ~CLatestItemValueReceiver() override
    {
        if (mFold == nullptr)
            return;
        BTI::CScopedLock guard(CMsgPFEItemValueChanged::channel().getLock());
        CMsgPFEItemValueChanged::folds().erase(this);
        mFold = nullptr;
    }

protected:
    explicit CLatestItemValueReceiver(bool folds = true)
    {
        if (!folds)
            return;
        BTI::CScopedLock guard(CMsgPFEItemValueChanged::channel().getLock());
        mFold = &CMsgPFEItemValueChanged::folds()[this];
    }
    virtual void onLatestValue(double value) = 0;

private:
    void onMessage(const CMsgPFEItemValueChanged& message) final
    {
        if (mFold == nullptr) {
            onLatestValue(message.mValue);
            return;
        }
        mFold->onItsWay.store(false);
        onLatestValue(mFold->latest.load());
    }

    CMsgPFEItemValueChanged::CFold* mFold = nullptr;
};

inline void subscribeItemValueChanged(
    MSGI::CTypedMsgReceiver<CMsgPFEItemValueChanged>* receiver, const std::string& itemId, bool on)
{
    CMsgPFEItemValueChanged::subscribe(receiver, itemId, on);
}

} // namespace PFEI
