#include "machine/mssi/cmsgmssset.h"

#include "frame/bti/cscopedlock.h"

namespace MSSI {

namespace {

    // Guarded by the channel's lock.
    std::int32_t gLastState = eMSSDeactivate;
    std::uint32_t gLastValue = 0;

} // namespace

bool CMsgMSSSet::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    gLastState = mState;
    gLastValue = mValue;
    return IMessage::dispatchToReceivers(receivers, target);
}

std::int32_t CMsgMSSSet::getLastState()
{
    BTI::CScopedLock guard(channel().getLock());
    return gLastState;
}

std::uint32_t CMsgMSSSet::getLastValue()
{
    BTI::CScopedLock guard(channel().getLock());
    return gLastValue;
}

} // namespace MSSI
