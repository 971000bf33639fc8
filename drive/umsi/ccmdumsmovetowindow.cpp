/*
 * Sends the move request and ends on the result with the same number or on the timeout; state 0 is
 * success, and states other than 0 and 1 are failure.
 */
#include "drive/umsi/ccmdumsmovetowindow.h"

namespace UMSI {

CCmdUMSMoveToWindow::CCmdUMSMoveToWindow() { detachFromChannel(); }

void CCmdUMSMoveToWindow::doExecute()
{
    attachToChannel();
    mRequestId = static_cast<std::int32_t>(mSender.send(mWindowName, mSoftStop, mDirection, mRotations, mSpeed));
    // A 0 becomes 10 and so starts the timer below; a negative value passes both tests and starts
    // none.
    if (mTimeoutMs == 0)
        mTimeoutMs = kShortestTimeoutMs;
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdUMSMoveToWindow::onMessage(const CMsgUMSResult& message)
{
    // Started (1) and the results of other requests change nothing.
    if (!isRunning() || message.mId != mRequestId || message.mState == 1)
        return;
    detachFromChannel();
    if (message.mState == 0)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdUMSMoveToWindow::onTimeout()
{
    detachFromChannel();
    notifyFailed();
}

} // namespace UMSI
