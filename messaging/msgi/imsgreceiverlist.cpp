#include "messaging/msgi/imsgreceiverlist.h"

#include "messaging/msgi/imsgreceiver.h"
#include "messaging/msgi/msgiassert.h"

#include <algorithm>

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
    std::stable_sort(mReceivers.begin(), mReceivers.end(),
                     [](const IMsgReceiver* a, const IMsgReceiver* b) {
                         return IMsgReceiverThread::lessByPriority(a, b);
                     });
}

void IMsgReceiverList::remove(IMsgReceiver* receiver)
{
    auto it = std::find(mReceivers.begin(), mReceivers.end(), receiver);
    if (it != mReceivers.end())
        mReceivers.erase(it);
}

bool IMsgReceiverList::contains(const IMsgReceiver* receiver) const
{
    return std::find(mReceivers.begin(), mReceivers.end(), receiver) != mReceivers.end();
}

bool IMsgReceiverList::deliver(IMessage& message, IMsgReceiver* target)
{
    bool accepted = false;
    // By index, checked on every step: a direct-call handler runs with the
    // channel's lock held and may add or remove receivers of this list.
    for (std::size_t i = 0; i < mReceivers.size(); ++i) {
        IMsgReceiver* receiver = mReceivers[i];
        if (target != nullptr && receiver != target)
            continue;
        if (receiver->accept(message))
            accepted = true;
        if (target != nullptr)
            break;
    }
    return accepted;
}

} // namespace MSGI
