#include "machine/kici/ccmdkicledstatetovariable.h"

#include "frame/bti/cscopedlock.h"

namespace KICI {

void CCmdKICLEDStateToVariable::doExecute()
{
    bool state = false;
    {
        // The state is read and the receiver attached under one hold of the
        // channel's lock: a change published in between would reach neither.
        // A change after it reaches the receiver, and is written after this.
        BTI::CScopedLock guard(CMsgKICActivateLED::channel().getLock());
        CMsgKICActivateLED::getLEDState(mLEDID, state);
        if (mUpdatePermanently) {
            if (mReceiver == nullptr)
                mReceiver = std::make_unique<CLEDStateReceiver>(*this);
            else
                mReceiver->attachToChannel();
        }
    }
    if (!write(state)) {
        if (mReceiver != nullptr)
            mReceiver->detachFromChannel();
        notifyFailed();
        return;
    }
    notifySuccessful();
}

void CCmdKICLEDStateToVariable::onCancel() { mReceiver.reset(); }

void CCmdKICLEDStateToVariable::CLEDStateReceiver::onMessage(const CMsgKICActivateLED& message)
{
    if (message.mLEDID == mCommand.mLEDID)
        mCommand.write(message.mActivate);
}

bool CCmdKICLEDStateToVariable::write(bool on)
{
    CMDI::CCmdSession* session = getSession();
    CMDI::CCmdSession::CVariableContext* variables = session != nullptr ? session->getVariableContext(true) : nullptr;
    if (variables == nullptr)
        return false;
    variables->setVariable(mVariable, on ? 1.0 : 0.0);
    return true;
}

} // namespace KICI
