/*
 * Sends the move and ends on the first hoop status, where only MovingStatus 2 fails.
 */
#include "embroidery/ebyi/ccmdebymovehooptodefinedposition.h"

#include "embroidery/ebyi/iebyhoop.h"

namespace EBYI {

void CCmdEBYMoveHoopToDefinedPosition::doExecute()
{
    // With no hoop there is nothing to move and no status would come, so waiting could last
    // forever.
    if (IEbyHoop::getInstance() == nullptr) {
        notifySuccessful();
        return;
    }
    listen();
    CMsgEBYMoveHoopToDefinedPosition::CMsgEBYMoveHoopToDefinedPositionSender::send(mPositionId);
    // With 0 or less no timer is started.
    if (mMoveTimeoutMs > 0)
        startTimeout(mMoveTimeoutMs);
}

void CCmdEBYMoveHoopToDefinedPosition::onMessage(const CMsgEBYHoopStatus& status)
{
    if (!isRunning())
        return;
    detachFromChannel();
    if (status.getMovingStatus() == 2)
        notifyFailed();
    else
        notifySuccessful();
}

} // namespace EBYI
