/*
 * Delivers encoder turns to the channel's receivers and to those subscribed to a single knob,
 * which are kept in a map from knob code to receiver list. subscribe takes a receiver off the
 * channel's list and puts it on a knob's, while unsubscribe and the receiver's destructor take it
 * off again. The map is guarded by the channel's lock, and a list that becomes empty is erased.
 */
#include "machine/miei/cmsgmieencodervaluechanged.h"

#include "frame/bti/cscopedlock.h"

namespace MIEI {

using CMsg = CMsgMIEEncoderValueChanged;

std::map<std::int32_t, MSGI::IMsgReceiverList>& CMsg::subscriptions()
{
    // Outlives every receiver.
    static auto* const lists = new std::map<std::int32_t, MSGI::IMsgReceiverList>();
    return *lists;
}

std::uint32_t CMsg::CMsgMIEEncoderValueChangedSender::send(
    std::int32_t code, std::int32_t delta, std::int32_t ticksPerRotation)
{
    // With a limit of 3, a turn goes out at 3 free blocks and is dropped at 2, which leaves the
    // last blocks unused by turns. Without a pool the check is skipped.
    MMU::CUntypedMemPool* pool = getPool();
    if (pool != nullptr && pool->getFreeCount() < kMinFreeBlocks)
        return 0;
    return CTypedMsgSender::send(code, delta, ticksPerRotation);
}

CMsg::CMsgMIEEncoderValueChangedReceiver::~CMsgMIEEncoderValueChangedReceiver()
{
    BTI::CScopedLock guard(channel().getLock());
    auto& lists = subscriptions();
    // A receiver can be on several knobs' lists, so all are searched. erase returns the following
    // entry, hence the step forward only when the list stays.
    for (auto it = lists.begin(); it != lists.end();) {
        it->second.remove(this);
        it = it->second.getCount() == 0 ? lists.erase(it) : std::next(it);
    }
}

void CMsg::CMsgMIEEncoderValueChangedReceiver::subscribe(std::int32_t code)
{
    // Off the channel's own list, or it would get every knob's turns, and
    // its own twice.
    detachFromChannel();
    BTI::CScopedLock guard(channel().getLock());
    // The index operator makes the list on a knob's first subscription; the check below keeps a
    // repeated call from doubling the delivery.
    MSGI::IMsgReceiverList& list = subscriptions()[code];
    if (!list.contains(this))
        list.add(this);
}

// Leaving the last knob does not put the receiver back on the channel's list: it gets no turns
// until it subscribes again.
void CMsg::CMsgMIEEncoderValueChangedReceiver::unsubscribe(std::int32_t code)
{
    BTI::CScopedLock guard(channel().getLock());
    auto& lists = subscriptions();
    const auto found = lists.find(code);
    if (found == lists.end())
        return;
    found->second.remove(this);
    if (found->second.getCount() == 0)
        lists.erase(found);
}

bool CMsg::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    bool delivered = IMessage::dispatchToReceivers(receivers, target);
    // No guard here, as dispatch runs with the channel's lock already held.
    auto& lists = subscriptions();
    const auto found = lists.find(mEncoderCode);
    // deliver stands left of the || on purpose: the other way round, a turn already taken by a
    // channel receiver would skip the subscribers.
    if (found != lists.end())
        delivered = found->second.deliver(*this, target) || delivered;
    return delivered;
}

std::uint32_t CMsg::getSubscriberCount(std::int32_t code)
{
    BTI::CScopedLock guard(channel().getLock());
    // find instead of the index operator, so that asking about a knob leaves no empty list behind.
    const auto found = subscriptions().find(code);
    return found == subscriptions().end() ? 0 : found->second.getCount();
}

} // namespace MIEI
