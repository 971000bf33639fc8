/*
 * Runs the offset move while attached to the serial channel and ends it on the move's verdict or
 * on a timeout. Verdicts other than done and failed leave it attached and waiting.
 */
#include "embroidery/emmcmduart/ccmdemmmovemoduleoffsetuart.h"

namespace EMMCmdUART {

void CCmdEMMMoveModuleOffsetUART::doExecute()
{
    attachToChannel();
    CCmdEMMMoveModuleOffset::doExecute();
    // The base class may already have ended the command, in which case no answer is awaited.
    if (!isRunning())
        detachFromChannel();
}

void CCmdEMMMoveModuleOffsetUART::onTimeout()
{
    notifyFailed();
    detachFromChannel();
}

void CCmdEMMMoveModuleOffsetUART::onMessage(const EBYI::CMsgEBYReceiveData& answer)
{
    if (!isRunning())
        return;
    EMMCmd::IMoveModuleOffset* move = getMove();
    const std::int32_t verdict
        = move != nullptr ? move->evaluateResponse(answer.getDataReceived(), answer.getSenderId()) : EMMCmd::eFailed;
    if (verdict == EMMCmd::eDone) {
        detachFromChannel();
        notifySuccessful();
    } else if (verdict == EMMCmd::eFailed) {
        detachFromChannel();
        notifyFailed();
    }
}

} // namespace EMMCmdUART
