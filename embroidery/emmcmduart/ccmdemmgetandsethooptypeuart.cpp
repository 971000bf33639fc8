/*
 * Asks for the hoop type while attached to the serial channel and lets the query object judge each
 * answer. Done, failure and timeout all end the attachment.
 */
#include "embroidery/emmcmduart/ccmdemmgetandsethooptypeuart.h"

namespace EMMCmdUART {

void CCmdEMMGetAndSetHoopTypeUART::doExecute()
{
    attachToChannel();
    CCmdEMMGetAndSetHoopType::doExecute();
    if (!isRunning())
        detachFromChannel();
}

void CCmdEMMGetAndSetHoopTypeUART::onTimeout()
{
    notifyFailed();
    detachFromChannel();
}

void CCmdEMMGetAndSetHoopTypeUART::onMessage(const EBYI::CMsgEBYReceiveData& answer)
{
    if (!isRunning())
        return;
    // Fetched from the creator for each answer; without a query the verdict is failure, so the
    // command does not wait on.
    EMMCmd::IGetEbyHoopType* query = EMMCmd::IModuleCmdCreator::getInstance()->getHoopTypeQuery();
    const std::int32_t verdict = query != nullptr
        ? query->evaluateResponse(answer.getDataReceived(), answer.getSenderId())
        : static_cast<std::int32_t>(EMMCmd::eFailed);
    if (verdict == EMMCmd::eDone) {
        detachFromChannel();
        // Stored before the success notification, so its receivers can already read the new type.
        storeHoopType();
        notifySuccessful();
    } else if (verdict == EMMCmd::eFailed) {
        detachFromChannel();
        notifyFailed();
    }
}

} // namespace EMMCmdUART
