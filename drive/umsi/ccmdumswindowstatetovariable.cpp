/*
 * Registers for the window and writes 1 or 0 to the session variable on its messages. The first
 * message while the command runs also ends it, but with UpdatePermanently the registration
 * outlives that end.
 */
#include "drive/umsi/ccmdumswindowstatetovariable.h"

#include "messaging/cmdi/ccmdsession.h"

namespace UMSI {

void CCmdUMSWindowStateToVariable::doExecute()
{
    if (!mReceiver)
        mReceiver = std::make_unique<CWindowReceiver>(*this);
    leaveWindow();
    mRegistered = mWindowName;
    mReceiver->registerWindow(mRegistered, 0);
}

void CCmdUMSWindowStateToVariable::leaveWindow()
{
    if (mReceiver && !mRegistered.empty())
        mReceiver->unregisterWindow(mRegistered);
    mRegistered.clear();
}

void CCmdUMSWindowStateToVariable::onMessage(const CMsgUMSPositionWindowReached& message)
{
    CMDI::CCmdSession* session = getSession();
    if (session == nullptr)
        return;
    session->getVariableContext(true)->setVariable(mVariable, message.mInWindow ? 1.0 : 0.0);
    // Tested after the variable is set, so a command that has already ended still updates it
    // without reporting a second time.
    if (!isRunning())
        return;
    if (!mUpdatePermanently)
        leaveWindow();
    notifySuccessful();
}

void CCmdUMSWindowStateToVariable::onCancel()
{
    leaveWindow();
    mReceiver.reset();
}

} // namespace UMSI
