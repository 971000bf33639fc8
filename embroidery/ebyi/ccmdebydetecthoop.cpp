/*
 * Sends the detection request and lets the first hoop status decide; only MovingStatus 1 succeeds.
 */
#include "embroidery/ebyi/ccmdebydetecthoop.h"

namespace EBYI {

void CCmdEBYDetectHoop::doExecute()
{
    // Listening starts before the request goes out, so an immediate answer still counts.
    listen();
    CMsgEBYDetectHoop::CMsgEBYDetectHoopSender::send();
    startTimeout(mTimeoutMs);
}

void CCmdEBYDetectHoop::onMessage(const CMsgEBYHoopStatus& status)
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
