/*
 * Turns the stop message kept by the channel into a counted pointer of this class.
 */
#include "embroidery/ebyi/cmsgebystitchingstopped.h"

#include "frame/bti/cscopedlock.h"

namespace EBYI {

MMU::CRcPtr<const CMsgEBYStitchingStopped> CMsgEBYStitchingStopped::getLastMessage()
{
    // Covers both the lookup and the construction of the result, since the guard is destroyed
    // after them.
    BTI::CScopedLock guard(channel().getLock());
    return dynamic_cast<const CMsgEBYStitchingStopped*>(channel().getKeptMessage());
}

} // namespace EBYI
