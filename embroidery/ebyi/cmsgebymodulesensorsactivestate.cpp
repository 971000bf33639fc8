/*
 * Hands out the channel's kept sensor message; the reference is counted before the guard releases
 * the lock.
 */
#include "embroidery/ebyi/cmsgebymodulesensorsactivestate.h"

#include "frame/bti/cscopedlock.h"

namespace EBYI {

MMU::CRcPtr<const CMsgEBYModuleSensorsActiveState> CMsgEBYModuleSensorsActiveState::getLastMessage()
{
    BTI::CScopedLock guard(channel().getLock());
    return dynamic_cast<const CMsgEBYModuleSensorsActiveState*>(channel().getKeptMessage());
}

} // namespace EBYI
