#include "machine/kici/cmsgkicactivateled.h"

#include "frame/bti/cscopedlock.h"

#include <map>

namespace KICI {

namespace {

    // Guarded by the channel's lock.
    std::map<std::int32_t, bool>& ledStates()
    {
        static std::map<std::int32_t, bool> states;
        return states;
    }

} // namespace

bool CMsgKICActivateLED::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    ledStates()[mLEDID] = mActivate;
    return IMessage::dispatchToReceivers(receivers, target);
}

bool CMsgKICActivateLED::getLEDState(std::int32_t ledId, bool& state)
{
    BTI::CScopedLock guard(channel().getLock());
    const auto found = ledStates().find(ledId);
    if (found != ledStates().end())
        state = found->second;
    return true;
}

void CMsgKICActivateLED::resetLEDStates()
{
    BTI::CScopedLock guard(channel().getLock());
    ledStates().clear();
}

} // namespace KICI
