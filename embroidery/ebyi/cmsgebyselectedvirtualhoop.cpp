/*
 * Hands out the channel's kept hoop selection; the reference is counted before the guard releases
 * the lock.
 */
#include "embroidery/ebyi/cmsgebyselectedvirtualhoop.h"

#include "frame/bti/cscopedlock.h"

namespace EBYI {

MMU::CRcPtr<const CMsgEBYSelectedVirtualHoop> CMsgEBYSelectedVirtualHoop::getLastMessage()
{
    BTI::CScopedLock guard(channel().getLock());
    return dynamic_cast<const CMsgEBYSelectedVirtualHoop*>(channel().getKeptMessage());
}

} // namespace EBYI
