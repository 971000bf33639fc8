#include "machine/kici/ccmdkiccheckledstate.h"

namespace KICI {

void CCmdKICCheckLEDState::doExecute()
{
    if (mLEDID != CMsgKICActivateLED::kAnyLED) {
        bool state = false;
        CMsgKICActivateLED::getLEDState(mLEDID, state);
        if (state == mActivated) {
            notifySuccessful();
            return;
        }
    }
    if (mTimeoutMs == 0) {
        notifyFailed();
        return;
    }
    if (mReceiver == nullptr)
        mReceiver = std::make_unique<CLEDStateReceiver>(*this);
    else
        mReceiver->attachToChannel();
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
