/*
 * Hands a received message to the drive-running move and turns its verdict into move state and
 * notification. Messages that arrive while the command is not running are dropped, and a missing
 * move fails the command.
 */
#include "embroidery/emmcmduart/ccmdemmextmovemoduledriverunninguart.h"

#include "frame/ossi/ossiassert.h"

namespace EMMCmdUART {

void CCmdEMMExtMoveModuleDriveRunningUART::onMessage(const EBYI::CMsgEBYReceiveData& answer)
{
    if (!isRunning())
        return;
    EMMCmd::IMoveModuleDriveRunning* move = getMove();
    if (move == nullptr) {
        notifyFailed();
        return;
    }
    const std::int32_t verdict = move->evaluateResponse(answer.getDataReceived(), answer.getSenderId());
    if (verdict == EMMCmd::eDone) {
        setMoveState(verdict);
        notifySuccessful();
    } else if (verdict == EMMCmd::eFailed) {
        // Stored before notifying, so whoever is notified finds the final state.
        setMoveState(verdict);
        notifyFailed();
    } else if (verdict == EMMCmd::eAcknowledged) {
        // An acknowledgement only advances the state; the command keeps running until done or
        // failed.
        setMoveState(verdict);
    } else {
        // The move judges with 0 to 3 only.
        ZEL_ASSERT(verdict == EMMCmd::ePending);
    }
}

} // namespace EMMCmdUART
