/*
 * Returns the channel's kept message as a counted reference, built before the lock guard is
 * released.
 */
#include "embroidery/ebyi/cmsgebyerrorcode.h"

#include "frame/bti/cscopedlock.h"

namespace EBYI {

MMU::CRcPtr<const CMsgEBYErrorCode> CMsgEBYErrorCode::getLastMessage()
{
    BTI::CScopedLock guard(channel().getLock());
    return dynamic_cast<const CMsgEBYErrorCode*>(channel().getKeptMessage());
}

} // namespace EBYI
