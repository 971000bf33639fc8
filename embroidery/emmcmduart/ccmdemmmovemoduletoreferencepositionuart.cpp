#include "embroidery/emmcmduart/ccmdemmmovemoduletoreferencepositionuart.h"

namespace EMMCmdUART {

void CCmdEMMMoveModuleToReferencePositionUART::doExecute()
{
    attachToChannel();
    CCmdEMMMoveModuleToReferencePosition::doExecute();
    if (!isRunning())
        detachFromChannel();
}

void CCmdEMMMoveModuleToReferencePositionUART::onTimeout()
{
    CCmdEMMMoveModuleToReferencePosition::onTimeout();
    detachFromChannel();
}

void CCmdEMMMoveModuleToReferencePositionUART::onMessage(const EBYI::CMsgEBYReceiveData& answer)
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
