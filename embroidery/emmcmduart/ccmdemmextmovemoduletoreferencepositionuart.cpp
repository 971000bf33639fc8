/*
 * Runs the reference-position move while attached to the serial channel, from before the base
 * class executes until the move is done, has failed or times out. The move itself judges each
 * answer.
 */
#include "embroidery/emmcmduart/ccmdemmextmovemoduletoreferencepositionuart.h"

namespace EMMCmdUART {

void CCmdEMMExtMoveModuleToReferencePositionUART::doExecute()
{
    // Attached first, so an answer to the base class's request finds the command listening; if
    // execution ends at once, the attachment is undone below.
    attachToChannel();
    CCmdEMMExtMoveModuleToReferencePosition::doExecute();
    if (!isRunning())
        detachFromChannel();
}

void CCmdEMMExtMoveModuleToReferencePositionUART::onTimeout()
{
    CCmdEMMExtMoveModuleToReferencePosition::onTimeout();
    detachFromChannel();
}

void CCmdEMMExtMoveModuleToReferencePositionUART::onMessage(const EBYI::CMsgEBYReceiveData& answer)
{
    if (!isRunning())
        return;
    EMMCmd::IMoveModuleToReferencePosition* move = getMove();
    const std::int32_t verdict
        = move != nullptr ? move->evaluateResponse(answer.getDataReceived(), answer.getSenderId()) : EMMCmd::eFailed;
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
