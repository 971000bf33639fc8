#include "machine/maci/ccmdmacdelaymodechange.h"

#include "machine/maci/cmaccmdsupport.h"

namespace MACI {

namespace {

    void failAndDrop(SYMI::CConfirmationTokenPtr& token)
    {
        if (token)
            token->fail();
        token = SYMI::CConfirmationTokenPtr();
    }

} // namespace

CCmdMACDelayModeChange::~CCmdMACDelayModeChange() = default;

void CCmdMACDelayModeChange::doExecute()
{
    if (!mReceiver)
        mReceiver = std::make_unique<CPrepareModeChangeReceiver>(*this);
    if (!mNestedCommands) {
        notifyFailed();
        return;
    }
    mNestedRunning = true;
    mNestedCommands->execute(this);
}

void CCmdMACDelayModeChange::onPrepareModeChange(const CMsgMACPrepareModeChange& message)
{
    if (!isRunning())
        return;
    SYMI::CConfirmationTokenPtr token = message.getToken();
    if (mTimeoutMs == 0) {
        failAndDrop(token);
        return;
    }
    // The one before goes on.
    mToken = token;
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdMACDelayModeChange::onTimeout()
{
    // The change goes as refused; the command runs on.
    failAndDrop(mToken);
}

void CCmdMACDelayModeChange::onSuccessful()
{
    if (!mNestedRunning || !isRunning())
        return;
    mNestedRunning = false;
    mToken = SYMI::CConfirmationTokenPtr();
    notifySuccessful();
}

void CCmdMACDelayModeChange::onFailed()
{
    if (!mNestedRunning || !isRunning())
        return;
    mNestedRunning = false;
    if (mRefuseOnFail)
        failAndDrop(mToken);
    mToken = SYMI::CConfirmationTokenPtr();
    notifyFailed();
}

void CCmdMACDelayModeChange::prepare()
{
    if (mNestedCommands)
        mNestedCommands->prepare();
}

void CCmdMACDelayModeChange::onCancel()
{
    if (mNestedCommands && mNestedRunning)
        mNestedCommands->cancel();
    mNestedRunning = false;
    mToken = SYMI::CConfirmationTokenPtr();
}

void CCmdMACDelayModeChange::onSessionSet()
{
    if (mNestedCommands)
        mNestedCommands->setSession(getSession());
}

CCmdMACPrepareModeChange::~CCmdMACPrepareModeChange() = default;

void CCmdMACPrepareModeChange::doExecute()
{
    mNestedRunning = false;
    if (mTimeoutMs == 0 || !mNestedCommands) {
        notifyFailed();
        return;
    }
    if (!mReceiver)
        mReceiver = std::make_unique<CPrepareModeChangeReceiver>(*this);
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdMACPrepareModeChange::onPrepareModeChange(const CMsgMACPrepareModeChange& message)
{
    if (!isRunning() || mNestedRunning)
        return;
    if (isInModeSet(mSet, message.mRunMode, message.mSubMode) == mNotSystemMode)
        return;
    mToken = message.getToken();
    mNestedRunning = true;
    mNestedCommands->execute(this);
}

void CCmdMACPrepareModeChange::onTimeout()
{
    // Only a preparation that never came fails the command.
    if (!mNestedRunning)
        notifyFailed();
}

void CCmdMACPrepareModeChange::onSuccessful()
{
    if (!mNestedRunning || !isRunning())
        return;
    mNestedRunning = false;
    mToken = SYMI::CConfirmationTokenPtr();
    notifySuccessful();
}

void CCmdMACPrepareModeChange::onFailed()
{
    if (!mNestedRunning || !isRunning())
        return;
    mNestedRunning = false;
    failAndDrop(mToken);
    notifyFailed();
}

void CCmdMACPrepareModeChange::prepare()
{
    if (mNestedCommands)
        mNestedCommands->prepare();
}

void CCmdMACPrepareModeChange::onCancel()
{
    if (mNestedCommands && mNestedRunning)
        mNestedCommands->cancel();
    mNestedRunning = false;
    mToken = SYMI::CConfirmationTokenPtr();
}

void CCmdMACPrepareModeChange::onSessionSet()
{
    mSet = SYMI::CSystemModeFilter();
    mSet.setRunModes(mRunMode);
    mSet.setSubModes(mSubMode);
    if (mNestedCommands)
        mNestedCommands->setSession(getSession());
}

} // namespace MACI
