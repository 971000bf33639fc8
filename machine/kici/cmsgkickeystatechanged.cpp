#include "machine/kici/cmsgkickeystatechanged.h"

#include "frame/bti/cscopedlock.h"
#include "messaging/msgi/imsgreceiverlist.h"

#include <map>
#include <memory>

namespace KICI {

namespace {

    // Both guarded by the channel's lock. A delivery holds its own share of
    // the list: a direct-call handler may unsubscribe the last receiver.
    std::map<std::int32_t, bool>& keyStates()
    {
        static std::map<std::int32_t, bool> states;
        return states;
    }

    std::map<std::int32_t, std::shared_ptr<MSGI::IMsgReceiverList>>& subscriptions()
    {
        static std::map<std::int32_t, std::shared_ptr<MSGI::IMsgReceiverList>> lists;
        return lists;
    }

} // namespace

CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver::CMsgKICKeyStateChangedReceiver() { detachFromChannel(); }

CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver::~CMsgKICKeyStateChangedReceiver()
{
    BTI::CScopedLock guard(channel().getLock());
    auto& lists = subscriptions();
    for (auto it = lists.begin(); it != lists.end();) {
        it->second->remove(this);
        if (it->second->getCount() == 0)
            it = lists.erase(it);
        else
            ++it;
    }
}

std::uint32_t CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender::send(
    std::int32_t keyCode, bool pressed, MSGI::IMsgReceiver* target)
{
    MMU::CUntypedMemPool* pool = getPool();
    if (pool != nullptr && pool->getFreeCount() < static_cast<std::int32_t>(kMinFreeBlocks))
        return 0;
    return sendMessage(create(true, keyCode, pressed), target);
}

void CMsgKICKeyStateChanged::subscribe(
    CMsgKICKeyStateChangedReceiver* receiver, std::int32_t keyCode, bool on, bool sendCurrent)
{
    if (receiver == nullptr)
        return;
    BTI::CScopedLock guard(channel().getLock());
    auto& lists = subscriptions();
    if (on) {
        std::shared_ptr<MSGI::IMsgReceiverList>& list = lists[keyCode];
        if (list == nullptr)
            list = std::make_shared<MSGI::IMsgReceiverList>();
        list->add(receiver);
        if (sendCurrent && isKeyPressed(keyCode)) {
            static CMsgKICKeyStateChangedSender current;
            current.send(keyCode, true, receiver);
        }
        return;
    }
    const auto found = lists.find(keyCode);
    if (found == lists.end())
        return;
    found->second->remove(receiver);
    if (found->second->getCount() == 0)
        lists.erase(found);
}

bool CMsgKICKeyStateChanged::isKeyPressed(std::int32_t keyCode)
{
    BTI::CScopedLock guard(channel().getLock());
    const auto found = keyStates().find(keyCode);
    return found != keyStates().end() && found->second;
}

bool CMsgKICKeyStateChanged::hasSubscribers(std::int32_t keyCode)
{
    BTI::CScopedLock guard(channel().getLock());
    return subscriptions().count(keyCode) != 0;
}

void CMsgKICKeyStateChanged::resetKeyStates()
{
    BTI::CScopedLock guard(channel().getLock());
    keyStates().clear();
}

bool CMsgKICKeyStateChanged::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    bool taken = IMessage::dispatchToReceivers(receivers, target);
    keyStates()[mKeyCode] = mKeyPressed;
    const auto found = subscriptions().find(mKeyCode);
    if (found == subscriptions().end())
        return taken;
    const std::shared_ptr<MSGI::IMsgReceiverList> list = found->second;
    if (list->deliver(*this, target))
        taken = true;
    return taken;
}

} // namespace KICI
