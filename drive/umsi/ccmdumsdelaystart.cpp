#include "drive/umsi/ccmdumsdelaystart.h"

namespace UMSI {

CCmdUMSDelayStart::CCmdUMSDelayStart()
    : mParty([this] { onBeforeStart(); })
{
}

CCmdUMSDelayStart::~CCmdUMSDelayStart()
{
    stopNested();
    mParty.leave(false);
}

void CCmdUMSDelayStart::stopNested()
{
    if (mNestedRunning && mCommands)
        mCommands->cancel();
    mNestedRunning = false;
}

void CCmdUMSDelayStart::doExecute()
{
    if (!mCommands) {
        notifySuccessful();
        return;
    }
    stopNested();
    mParty.registerImmediatelyBeforeStart();
    mNestedRunning = true;
    mCommands->execute(this);
}

void CCmdUMSDelayStart::onBeforeStart()
{
    if (!mNestedRunning) {
        mParty.leave(true);
        return;
    }
    if (!isRunning())
        return;
    if (mTimeoutMs == 0)
        notifyFailed();
    else if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdUMSDelayStart::onNestedEnd(bool successful)
{
    if (!mNestedRunning)
        return;
    mNestedRunning = false;
    mParty.leave(successful);
    if (!isRunning())
        return;
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdUMSDelayStart::onTimeout()
{
    stopNested();
    mParty.leave(false);
    notifyFailed();
}

void CCmdUMSDelayStart::onCancel()
{
    stopNested();
    // A start that waits for this command must not wait for good.
    mParty.leave(false);
}

void CCmdUMSDelayStart::prepare()
{
    if (mCommands)
        mCommands->prepare();
}

void CCmdUMSDelayStart::onSessionSet()
{
    if (mCommands)
        mCommands->setSession(getSession());
}

} // namespace UMSI
