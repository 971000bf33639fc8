/*
 * Delays a prepared mode change by keeping its confirmation token while nested commands run.
 * Dropping the token lets the change go on; calling fail first refuses it. One command starts its
 * nested commands at once and takes the changes that come meanwhile, the other starts them when a
 * fitting change comes. Each keeps one token at a time.
 */
#include "machine/maci/ccmdmacdelaymodechange.h"

#include "machine/maci/cmaccmdsupport.h"

namespace MACI {

namespace {

    // Works on the caller's token, so a member is empty afterwards and a second call, say at the
    // nested end after a timeout, does nothing.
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
    // Listens first, so a change prepared while the nested commands start is held too.
    if (!mReceiver)
        mReceiver = std::make_unique<CPrepareModeChangeReceiver>(*this);
    if (!runNested())
        notifyFailed();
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

void CCmdMACDelayModeChange::onNestedEnd(bool successful)
{
    if (!isRunning())
        return;
    // The refusal has to come before the token is dropped below, which would let the change go on.
    if (!successful && mRefuseOnFail)
        failAndDrop(mToken);
    mToken = SYMI::CConfirmationTokenPtr();
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdMACDelayModeChange::onCancel()
{
    cancelNested();
    mToken = SYMI::CConfirmationTokenPtr();
}

CCmdMACPrepareModeChange::~CCmdMACPrepareModeChange() = default;

void CCmdMACPrepareModeChange::doExecute()
{
    stopNested();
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
    if (!isRunning())
        return;
    // Equal means not wanted: with NotSystemMode false, a mode outside the set gives false ==
    // false and is ignored.
    if (isInModeSet(mSet, message.mRunMode, message.mSubMode) == mNotSystemMode)
        return;
    // A later preparation is held in place of the one before, which goes on,
    // and the commands run again for it.
    mToken = message.getToken();
    stopNested();
    runNested();
}

void CCmdMACPrepareModeChange::onTimeout()
{
    // Only a preparation that never came fails the command.
    if (!isNestedRunning())
        notifyFailed();
}

void CCmdMACPrepareModeChange::onNestedEnd(bool successful)
{
    if (!isRunning())
        return;
    if (successful) {
        mToken = SYMI::CConfirmationTokenPtr();
        notifySuccessful();
    } else {
        failAndDrop(mToken);
        notifyFailed();
    }
}

void CCmdMACPrepareModeChange::onCancel()
{
    cancelNested();
    mToken = SYMI::CConfirmationTokenPtr();
}

void CCmdMACPrepareModeChange::onSessionSet()
{
    mSet = SYMI::CSystemModeFilter();
    mSet.setRunModes(mRunMode);
    mSet.setSubModes(mSubMode);
    // The holder's own session step is overridden here, so it must be called explicitly.
    CTypedSingleCmdHolder::onSessionSet();
}

} // namespace MACI
