/*
 * Records Active of each dispatched message in one process-wide flag; getLastActive and
 * resetLastActive take the channel's lock themselves, while dispatchToReceivers expects it to be
 * held already.
 */
#include "axes/pfpi/cmsgpfpcontrolunit.h"

#include "frame/bti/cscopedlock.h"

namespace PFPI {

namespace {

    // Guarded by the channel's lock.
    bool gLastActive = false;

} // namespace

bool CMsgPFPControlUnit::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    gLastActive = mActive;
    return IMessage::dispatchToReceivers(receivers, target);
}

bool CMsgPFPControlUnit::getLastActive()
{
    BTI::CScopedLock guard(channel().getLock());
    return gLastActive;
}

void CMsgPFPControlUnit::resetLastActive()
{
    BTI::CScopedLock guard(channel().getLock());
    gLastActive = false;
}

} // namespace PFPI
