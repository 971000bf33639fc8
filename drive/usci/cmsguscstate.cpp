/*
 * Keeps the started and soft-stop flags of the latest delivered state message for the whole
 * process, so late askers need not have received it.
 */
#include "drive/usci/cmsguscstate.h"

#include "frame/bti/cscopedlock.h"

namespace USCI {

namespace {

    // Guarded by the channel's lock.
    bool gLastStarted = false;
    bool gLastSoftStop = false;

} // namespace

bool CMsgUSCState::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    // Stored before delivery, so the kept state is already new when receivers run.
    gLastStarted = mStarted;
    gLastSoftStop = mSoftStop;
    return IMessage::dispatchToReceivers(receivers, target);
}

bool CMsgUSCState::getLastStarted()
{
    BTI::CScopedLock guard(channel().getLock());
    return gLastStarted;
}

bool CMsgUSCState::getLastSoftStop()
{
    BTI::CScopedLock guard(channel().getLock());
    return gLastSoftStop;
}

} // namespace USCI
