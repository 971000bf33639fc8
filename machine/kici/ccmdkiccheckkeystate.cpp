#include "machine/kici/ccmdkiccheckkeystate.h"

#include "frame/bti/cscopedlock.h"

namespace KICI {

CCmdKICCheckKeyState::~CCmdKICCheckKeyState() { unsubscribe(); }

void CCmdKICCheckKeyState::doExecute()
{
    // Out of every list until it subscribes.
    if (mReceiver == nullptr && mTimeoutMs != 0)
        mReceiver = std::make_unique<CKeyStateReceiver>(*this);
    bool matched = false;
    {
        // The state is read and the key subscribed under one hold of the
        // channel's lock: a change published in between would reach neither.
        BTI::CScopedLock guard(CMsgKICKeyStateChanged::channel().getLock());
        matched = CMsgKICKeyStateChanged::isKeyPressed(mKeyCode) == mKeyPressed;
        if (!matched && mTimeoutMs != 0) {
            CMsgKICKeyStateChanged::subscribe(mReceiver.get(), mKeyCode, true, false);
            mSubscribed = true;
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
