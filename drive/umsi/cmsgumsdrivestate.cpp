/*
 * Remembers the state of each drive message as it is dispatched, so that getLastDriveState can
 * answer at once without waiting for the next message.
 */
#include "drive/umsi/cmsgumsdrivestate.h"

#include "frame/bti/cscopedlock.h"

namespace UMSI {

namespace {

    // Guarded by the channel's lock.
    std::int32_t gLastDriveState = 0;

} // namespace

bool CMsgUMSDriveState::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    gLastDriveState = mState;
    return IMessage::dispatchToReceivers(receivers, target);
}

std::int32_t CMsgUMSDriveState::getLastDriveState()
{
    BTI::CScopedLock guard(channel().getLock());
    return gLastDriveState;
}

} // namespace UMSI
