#include "machine/kici/ccmdkiccheckkeystate.h"

namespace KICI {

CCmdKICCheckKeyState::~CCmdKICCheckKeyState() { unsubscribe(); }

void CCmdKICCheckKeyState::doExecute()
{
    if (CMsgKICKeyStateChanged::isKeyPressed(mKeyCode) == mKeyPressed) {
        notifySuccessful();
        return;
    }
    if (mTimeoutMs == 0) {
        notifyFailed();
        return;
    }
    if (mReceiver == nullptr)
        mReceiver = std::make_unique<CKeyStateReceiver>(*this);
    CMsgKICKeyStateChanged::subscribe(mReceiver.get(), mKeyCode, true, false);
    mSubscribed = true;
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdKICCheckKeyState::CKeyStateReceiver::onMessage(const CMsgKICKeyStateChanged& message)
{
    if (!mCommand.isRunning() || message.mKeyCode != mCommand.mKeyCode || message.mKeyPressed != mCommand.mKeyPressed)
        return;
    mCommand.unsubscribe();
    mCommand.notifySuccessful();
}

void CCmdKICCheckKeyState::onTimeout()
{
    unsubscribe();
    notifyFailed();
}

void CCmdKICCheckKeyState::onCancel() { unsubscribe(); }

void CCmdKICCheckKeyState::unsubscribe()
{
    if (!mSubscribed)
        return;
    mSubscribed = false;
    CMsgKICKeyStateChanged::subscribe(mReceiver.get(), mKeyCode, false, false);
}

} // namespace KICI
