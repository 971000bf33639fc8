/*
 * Remembers the last delivered request and lets senders skip one that would repeat it.
 */
#include "drive/ussi/cmsgussset.h"

#include "drive/ussi/clastvalue.h"
#include "frame/bti/cscopedlock.h"

namespace USSI {

namespace {

    CLastValue& last()
    {
        static CLastValue value("USS Set");
        return value;
    }

} // namespace

bool CMsgUSSSet::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    // Stored first, so the kept value is current once receivers run.
    last().store(mActivate);
    return IMessage::dispatchToReceivers(receivers, target);
}

bool CMsgUSSSet::getLastActivate()
{
    BTI::CScopedLock guard(channel().getLock());
    return last().get();
}

bool CMsgUSSSet::sendMsgUSSSet(CMsgUSSSetSender& sender, bool activate)
{
    // Before any delivery the value is false: asking for false sends nothing, asking for true
    // sends.
    if (getLastActivate() == activate)
        return false;
    sender.send(activate);
    return true;
}

} // namespace USSI
