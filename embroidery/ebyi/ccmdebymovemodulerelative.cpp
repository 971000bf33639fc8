/*
 * Adds the script's offsets to the hoop's last known position and sends the sum as an absolute
 * target.
 */
#include "embroidery/ebyi/ccmdebymovemodulerelative.h"

namespace EBYI {

void CCmdEBYMoveModuleRelative::doExecute()
{
    const MMU::CRcPtr<const CMsgEBYHoopStatus> last = CMsgEBYHoopStatus::getLastMessage();
    if (!last) {
        notifyFailed();
        return;
    }
    // Attached before the request is sent, so that a prompt answer is not missed.
    listen();
    CMsgEBYMoveHoopToPosition::CMsgEBYMoveHoopToPositionSender::send(
        last->getPosInHoopX() + mOffsetX, last->getPosInHoopY() + mOffsetY);
    startTimeout(mTimeoutMs);
}

void CCmdEBYMoveModuleRelative::onMessage(const CMsgEBYHoopStatus&)
{
    if (!isRunning())
        return;
    detachFromChannel();
    notifySuccessful();
}

} // namespace EBYI
