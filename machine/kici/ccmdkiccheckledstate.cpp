#include "machine/kici/ccmdkiccheckledstate.h"

#include "frame/bti/cscopedlock.h"

namespace KICI {

void CCmdKICCheckLEDState::doExecute()
{
    bool matched = false;
    {
        // The state is read and the receiver attached under one hold of the
        // channel's lock: a change published in between would reach neither.
        BTI::CScopedLock guard(CMsgKICActivateLED::channel().getLock());
        if (mLEDID != CMsgKICActivateLED::kAnyLED) {
            bool state = false;
            CMsgKICActivateLED::getLEDState(mLEDID, state);
            matched = state == mActivated;
        }
        if (!matched && mTimeoutMs != 0) {
            if (mReceiver == nullptr)
                mReceiver = std::make_unique<CLEDStateReceiver>(*this);
            else
                mReceiver->attachToChannel();
        }
    }
    if (matched) {
        notifySuccessful();
        return;
    }
    if (mTimeoutMs == 0) {
        notifyFailed();
        return;
    }
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdKICCheckLEDState::CLEDStateReceiver::onMessage(const CMsgKICActivateLED& message)
{
    if (!mCommand.isRunning())
        return;
    if (mCommand.mLEDID != CMsgKICActivateLED::kAnyLED
        && (message.mLEDID != mCommand.mLEDID || message.mActivate != mCommand.mActivated))
        return;
    detachFromChannel();
    mCommand.notifySuccessful();
}

void CCmdKICCheckLEDState::onTimeout()
{
    if (mReceiver != nullptr)
        mReceiver->detachFromChannel();
    notifyFailed();
}

void CCmdKICCheckLEDState::onCancel()
{
    if (mReceiver != nullptr)
        mReceiver->detachFromChannel();
}

} // namespace KICI
