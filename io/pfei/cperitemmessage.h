#pragma once

// What the two messages delivered per item id share: one receiver list per
// item id (guarded by the class channel's lock), receivers that subscribe by
// id, and the delivery to the list of the message's id only.

#include "frame/bti/cscopedlock.h"
#include "messaging/msgi/ctypedmessage.h"
#include "messaging/msgi/imsgreceiverlist.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace PFEI {

template <class Derived> class CPerItemMessage : public MSGI::CTypedMessage<Derived> {
public:
    using TReceiverLists = std::map<std::string, MSGI::IMsgReceiverList>;

    // The lists outlive every receiver, so they are never destroyed.
    static TReceiverLists& receiverLists()
    {
        static TReceiverLists* const lists = new TReceiverLists();
        return *lists;
    }

    // On: into the item's list (once however often); off: out of it. The
    // item's list is made when there is none.
    static void subscribe(MSGI::CTypedMsgReceiver<Derived>* receiver, const std::string& itemId, bool on)
    {
        BTI::CScopedLock guard(Derived::channel().getLock());
        const auto [entry, made] = receiverLists().try_emplace(itemId);
        MSGI::IMsgReceiverList& list = entry->second;
        if (made) {
            for (MSGI::IMsgReceiver* classReceiver : classReceivers())
                list.add(classReceiver);
        }
        if (on)
            list.add(receiver);
        else
            list.remove(receiver);
    }

    // Out of every item's list.
    static void unsubscribeAll(MSGI::CTypedMsgReceiver<Derived>* receiver)
    {
        BTI::CScopedLock guard(Derived::channel().getLock());
        std::vector<MSGI::IMsgReceiver*>& listeners = classReceivers();
        listeners.erase(std::remove(listeners.begin(), listeners.end(), receiver), listeners.end());
        for (auto& entry : receiverLists())
            entry.second.remove(receiver);
    }

    static std::uint32_t getSubscriberCount(const std::string& itemId)
    {
        BTI::CScopedLock guard(Derived::channel().getLock());
        const TReceiverLists& lists = receiverLists();
        const auto it = lists.find(itemId);
        return it != lists.end() ? it->second.getCount() : 0;
    }

    // A receiver of the whole class (a copy to a PC's port) sits in the
    // channel's list and in every item's list, which alone deliver.
    void listenToClass(MSGI::IMsgReceiver& receiver, bool on) override
    {
        MSGI::CTypedMessage<Derived>::listenToClass(receiver, on);
        BTI::CScopedLock guard(Derived::channel().getLock());
        std::vector<MSGI::IMsgReceiver*>& listeners = classReceivers();
        const auto known = std::find(listeners.begin(), listeners.end(), &receiver);
        if (on && known == listeners.end())
            listeners.push_back(&receiver);
        else if (!on && known != listeners.end())
            listeners.erase(known);
        for (auto& entry : receiverLists()) {
            if (on)
                entry.second.add(&receiver);
            else
                entry.second.remove(&receiver);
        }
    }

private:
    // The receivers of the whole class, for the lists of items made later.
    static std::vector<MSGI::IMsgReceiver*>& classReceivers()
    {
        static auto* const receivers = new std::vector<MSGI::IMsgReceiver*>();
        return *receivers;
    }

public:
    // To the receivers of the message's item (or the target among them);
    // nobody when no receiver ever subscribed for it. The channel's own list
    // is not used.
    bool dispatchToReceivers(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* target) override
    {
        TReceiverLists& lists = receiverLists();
        const auto it = lists.find(static_cast<const Derived&>(*this).mItemId);
        if (it == lists.end())
            return false;
        return it->second.deliver(*this, target);
    }
};

// A receiver of such a class: it gets the messages of the items it
// subscribed for and leaves every list when it goes.
template <class M> class CPerItemReceiver : public MSGI::CTypedMsgReceiver<M> {
public:
    ~CPerItemReceiver() override { M::unsubscribeAll(this); }

protected:
    CPerItemReceiver() = default;
};

} // namespace PFEI
