/*
 * Keeps the step position from the latest needle position message that arrives while the main
 * drive stands; messages during a run, or without a controller, leave the stored position
 * unchanged.
 */
#include "swc/swc/cswcneedlepositionxobserver.h"

#include "frame/ossi/ossiassert.h"
#include "swc/swc/isewingcontroller.h"

namespace SWC {

CSwcNeedlePositionXObserver::CSwcNeedlePositionXObserver(ISewingController* controller)
    : mController(controller)
{
    ZEL_ASSERT(mController != nullptr);
}

void CSwcNeedlePositionXObserver::onMessage(const NPXI::CMsgNPXStateChanged& message)
{
    if (mController == nullptr || mController->isMainDriveRunning())
        return;
    mLastPositionSteps = message.getPositionSteps();
}

} // namespace SWC
