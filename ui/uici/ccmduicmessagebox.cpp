/*
 * Sends a box, keeps the id that send returns, and lets a result carrying that id finish the
 * running command.
 */
#include "ui/uici/ccmduicmessagebox.h"

namespace UICI {

void CCmdUICMessageBox::doExecute() { mBoxId = send(mBoxType, mText); }

void CCmdUICMessageBox::onMessage(const CMsgUICMessageBoxResult& message)
{
    if (!isRunning() || static_cast<std::uint32_t>(message.mBoxId) != mBoxId)
        return;
    if (message.mResult == mRequestedResult)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace UICI
