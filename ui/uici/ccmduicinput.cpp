/*
 * Decides a text check from the stored input or, when waiting, from the next message.
 */
#include "ui/uici/ccmduicinput.h"

namespace UICI {

void CCmdUICInput::doExecute()
{
    if (mWaitForInput)
        return;
    if (mLastInput == mText)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdUICInput::onMessage(const CMsgUICInput& message)
{
    if (mWaitForInput && isRunning()) {
        if (message.mText == mText)
            notifySuccessful();
        else
            notifyFailed();
        return;
    }
    // An input that decides a waiting command is not stored here.
    mLastInput = message.mText;
}

} // namespace UICI
