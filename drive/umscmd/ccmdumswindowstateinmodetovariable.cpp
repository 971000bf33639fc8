#include "drive/umscmd/ccmdumswindowstateinmodetovariable.h"

#include "messaging/cmdi/ccmdsession.h"

namespace UMSCmd {

void CCmdUMSWindowStateInModeToVariable::prepare()
{
    mFilter.setRunModes(mRunMode);
    mFilter.setSubModes(mSubMode);
}

bool CCmdUMSWindowStateInModeToVariable::passes(std::int32_t runMode, std::int32_t subMode) const
{
    return mFilter.matchesRunMode(runMode) && mFilter.matchesSubMode(subMode);
}

bool CCmdUMSWindowStateInModeToVariable::passesNow() const
{
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    return passes(runMode, subMode);
}

void CCmdUMSWindowStateInModeToVariable::enterWindow()
{
    if (!mRegistered.empty() || !mWindow)
        return;
    mRegistered = mWindowName;
    mWindow->registerWindow(mRegistered, 0);
}

void CCmdUMSWindowStateInModeToVariable::leaveWindow()
{
    if (mWindow && !mRegistered.empty())
        mWindow->unregisterWindow(mRegistered);
    mRegistered.clear();
}

void CCmdUMSWindowStateInModeToVariable::doExecute()
{
    if (!mWindow)
        mWindow = std::make_unique<CWindowReceiver>(*this);
    if (!mModes)
        mModes = std::make_unique<CModeReceiver>(*this);
    leaveWindow();
    enterWindow();
}

void CCmdUMSWindowStateInModeToVariable::onMessage(const MACI::CMsgMACSystemModeChanged& message)
{
    if (passes(message.mRunMode, message.mSubMode))
        enterWindow();
    else
        leaveWindow();
}

void CCmdUMSWindowStateInModeToVariable::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    CMDI::CCmdSession* session = getSession();
    if (session == nullptr)
        return;
    const bool inMode = passesNow();
    session->getVariableContext(true)->setVariable(mVariable, inMode && message.mInWindow ? 1.0 : 0.0);
    if (!isRunning())
        return;
    if (!inMode)
        leaveWindow();
    notifySuccessful();
}

void CCmdUMSWindowStateInModeToVariable::onCancel()
{
    leaveWindow();
    mWindow.reset();
    mModes.reset();
}

} // namespace UMSCmd
