/*
 * Runs the move to the hoop position while attached to the serial channel, with the move object
 * judging the answers. The attachment ends with done, failure, timeout or an execution that stops
 * at once.
 */
#include "embroidery/emmcmduart/ccmdemmmovemoduletohooppositionuart.h"

namespace EMMCmdUART {

void CCmdEMMMoveModuleToHoopPositionUART::doExecute()
{
    attachToChannel();
    CCmdEMMMoveModuleToHoopPosition::doExecute();
    if (!isRunning())
        detachFromChannel();
}

void CCmdEMMMoveModuleToHoopPositionUART::onTimeout()
{
    CCmdEMMMoveModuleToHoopPosition::onTimeout();
    detachFromChannel();
}

void CCmdEMMMoveModuleToHoopPositionUART::onMessage(const EBYI::CMsgEBYReceiveData& answer)
{
    if (!isRunning())
        return;
    EMMCmd::IMoveModuleToReferencePosition* move = getMove();
    const std::int32_t verdict
        = move != nullptr ? move->evaluateResponse(answer.getDataReceived(), answer.getSenderId()) : EMMCmd::eFailed;
    // Each verdict is recorded, also one that leaves the command running, and before any
    // notification goes out.
    setMoveState(verdict);
    if (verdict == EMMCmd::eDone) {
        detachFromChannel();
        notifySuccessful();
    } else if (verdict == EMMCmd::eFailed) {
        detachFromChannel();
        notifyFailed();
    }
}

} // namespace EMMCmdUART
