#include "thread/ttai/cmsgttastepperstatechanged.h"

#include "frame/bti/cscopedlock.h"

namespace TTAI {

MMU::CRcPtr<const CMsgTTAStepperStateChanged> CMsgTTAStepperStateChanged::getLastStepperState()
{
    BTI::CScopedLock guard(channel().getLock());
    return dynamic_cast<const CMsgTTAStepperStateChanged*>(channel().getKeptMessage());
}

} // namespace TTAI
