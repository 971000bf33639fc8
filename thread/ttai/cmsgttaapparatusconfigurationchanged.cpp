#include "thread/ttai/cmsgttaapparatusconfigurationchanged.h"

#include "frame/bti/cscopedlock.h"

namespace TTAI {

MMU::CRcPtr<const CMsgTTAApparatusConfigurationChanged> CMsgTTAApparatusConfigurationChanged::getLastConfiguration()
{
    BTI::CScopedLock guard(channel().getLock());
    return dynamic_cast<const CMsgTTAApparatusConfigurationChanged*>(channel().getKeptMessage());
}

} // namespace TTAI
