/*
 * Sends the calibration request and ends on the first hoop status or at the timeout; only
 * MovingStatus 1 succeeds.
 */
#include "embroidery/ebyi/ccmdebycalibratemodule.h"

namespace EBYI {

void CCmdEBYCalibrateModule::doExecute()
{
    // Listens before sending, so that a quick answer is not missed.
    listen();
    CMsgEBYCalibrateModule::CMsgEBYCalibrateModuleSender::send();
    startTimeout(mTimeoutMs);
}

void CCmdEBYCalibrateModule::onMessage(const CMsgEBYHoopStatus& status)
{
    if (!isRunning())
        return;
    detachFromChannel();
    if (status.getMovingStatus() == 1)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace EBYI
