/*
 * Passes received messages to the drive-running move and reports success or failure from its
 * verdict. An acknowledgement only changes the move state, and other verdicts leave everything as
 * it is.
 */
#include "embroidery/emmcmduart/ccmdemmmovemoduledriverunninguart.h"

namespace EMMCmdUART {

void CCmdEMMMoveModuleDriveRunningUART::onMessage(const EBYI::CMsgEBYReceiveData& answer)
{
    if (!isRunning())
        return;
    EMMCmd::IMoveModuleDriveRunning* move = getMove();
    // Without a move nothing can judge the answer, so the command fails instead of waiting on.
    if (move == nullptr) {
        notifyFailed();
        return;
    }
    const std::int32_t verdict = move->evaluateResponse(answer.getDataReceived(), answer.getSenderId());
    if (verdict == EMMCmd::eDone) {
        setMoveState(verdict);
        notifySuccessful();
    } else if (verdict == EMMCmd::eFailed) {
        setMoveState(verdict);
        notifyFailed();
    } else if (verdict == EMMCmd::eAcknowledged) {
        setMoveState(verdict);
    }
}

} // namespace EMMCmdUART
