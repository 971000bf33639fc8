#include "drive/ussi/cmsgussstate.h"

#include "drive/ussi/clastvalue.h"
#include "frame/bti/cscopedlock.h"

namespace USSI {

namespace {

    CLastValue& last()
    {
        static CLastValue value("USS State");
        return value;
    }

} // namespace

bool CMsgUSSState::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    last().store(mActive);
    return IMessage::dispatchToReceivers(receivers, target);
}

bool CMsgUSSState::getLastActive()
{
    BTI::CScopedLock guard(channel().getLock());
    return last().get();
}

} // namespace USSI
