#include "machine/kici/ccmdkicledstatetovariable.h"

namespace KICI {

void CCmdKICLEDStateToVariable::doExecute()
{
    bool state = false;
    CMsgKICActivateLED::getLEDState(mLEDID, state);
    if (!write(state)) {
        notifyFailed();
        return;
    }
    if (mUpdatePermanently) {
        if (mReceiver == nullptr)
            mReceiver = std::make_unique<CLEDStateReceiver>(*this);
        else
            mReceiver->attachToChannel();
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
