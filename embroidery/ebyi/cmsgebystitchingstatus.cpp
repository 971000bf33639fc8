/*
 * Reads the status that the channel keeps and hands it out as a counted pointer of this class.
 */
#include "embroidery/ebyi/cmsgebystitchingstatus.h"

#include "frame/bti/cscopedlock.h"

namespace EBYI {

MMU::CRcPtr<const CMsgEBYStitchingStatus> CMsgEBYStitchingStatus::getLastMessage()
{
    // Held until the returned pointer is built, so the message is counted before the lock is
    // released.
    BTI::CScopedLock guard(channel().getLock());
    return dynamic_cast<const CMsgEBYStitchingStatus*>(channel().getKeptMessage());
}

} // namespace EBYI
