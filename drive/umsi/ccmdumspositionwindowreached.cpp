/*
 * Registers for the named window and judges its messages until one of them, or the timeout,
 * decides the command. finish drops the registration before it reports; a new execution drops the
 * old one first.
 */
#include "drive/umsi/ccmdumspositionwindowreached.h"

namespace UMSI {

void CCmdUMSPositionWindowReached::doExecute()
{
    if (!mReceiver)
        mReceiver = std::make_unique<CPositionWindowReachedReceiver>(*this);
    leaveWindow();
    mRegistered = mWindowName;
    mReceiver->registerWindow(mRegistered, 0);
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdUMSPositionWindowReached::leaveWindow()
{
    if (mReceiver && !mRegistered.empty())
        mReceiver->unregisterWindow(mRegistered);
    mRegistered.clear();
}

void CCmdUMSPositionWindowReached::finish(bool successful)
{
    leaveWindow();
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdUMSPositionWindowReached::onMessage(const CMsgUMSPositionWindowReached& message)
{
    if (!isRunning())
        return;
    // With InWindow true and Direction 1, an entry in direction -1 does not match: it fails the
    // command when TimeoutMs is 0 and is otherwise passed over.
    const bool matches = message.mInWindow == mInWindow && (mDirection == 0 || message.mDirection == mDirection);
    if (matches)
        finish(true);
    else if (mTimeoutMs == 0)
        finish(false);
}

void CCmdUMSPositionWindowReached::onTimeout() { finish(false); }

} // namespace UMSI
