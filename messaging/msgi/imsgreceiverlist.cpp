#include "messaging/msgi/imsgreceiverlist.h"

#include "messaging/msgi/imsgreceiver.h"
#include "messaging/msgi/msgiassert.h"

#include <algorithm>
#include <array>

namespace MSGI {

void IMsgReceiverList::add(IMsgReceiver* receiver)
{
    if (receiver == nullptr) {
        reportAssertion("imsgreceiverlist", 78);
        return;
    }
    if (contains(receiver))
        return;
    mReceivers.push_back(receiver);
    ++mChanges;
    std::stable_sort(mReceivers.begin(), mReceivers.end(), [](const IMsgReceiver* a, const IMsgReceiver* b) {
        // Through the base's record: other receivers may still be in
        // their derived constructors on other threads.
        return IMsgReceiverThread::lessByPriority(&a->getThreadRecord(), &b->getThreadRecord());
    });
}

void IMsgReceiverList::remove(IMsgReceiver* receiver)
{
    auto it = std::find(mReceivers.begin(), mReceivers.end(), receiver);
    if (it != mReceivers.end()) {
        mReceivers.erase(it);
        ++mChanges;
    }
}

bool IMsgReceiverList::contains(const IMsgReceiver* receiver) const
{
    return std::find(mReceivers.begin(), mReceivers.end(), receiver) != mReceivers.end();
}

bool IMsgReceiverList::deliver(IMessage& message, IMsgReceiver* target)
{
    if (target != nullptr)
        return contains(target) && target->accept(message);

    // A direct-call handler runs with the channel's lock held and may add or
    // remove receivers of this list: the walk goes over the receivers listed
    // when it began, skips those that left meanwhile, and leaves those that
    // joined for the next message.
    constexpr std::size_t kInline = 16;
    std::array<IMsgReceiver*, kInline> inlineCopy;
    std::vector<IMsgReceiver*> heapCopy;
    const std::size_t count = mReceivers.size();
    IMsgReceiver* const* walk = mReceivers.data();
    if (count <= kInline) {
        std::copy(mReceivers.begin(), mReceivers.end(), inlineCopy.begin());
        walk = inlineCopy.data();
    } else {
        heapCopy = mReceivers;
        walk = heapCopy.data();
    }
    const std::uint32_t changes = mChanges;
    bool accepted = false;
    for (std::size_t i = 0; i < count; ++i) {
        IMsgReceiver* receiver = walk[i];
        if (mChanges != changes && !contains(receiver))
            continue;
        if (receiver->accept(message))
            accepted = true;
    }
    return accepted;
}

} // namespace MSGI
