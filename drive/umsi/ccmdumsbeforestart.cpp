#include "drive/umsi/ccmdumsbeforestart.h"

namespace UMSI {

CCmdUMSBeforeStart::CCmdUMSBeforeStart()
    : mParty([this] { onBeforeStart(); })
{
}

CCmdUMSBeforeStart::~CCmdUMSBeforeStart()
{
    stopNested();
    mParty.leave(false);
}

void CCmdUMSBeforeStart::stopNested()
{
    if (mNestedRunning && mCommandBeforeStart)
        mCommandBeforeStart->cancel();
    mNestedRunning = false;
}

void CCmdUMSBeforeStart::doExecute()
{
    if (mTimeoutMs == 0) {
        notifyFailed();
        return;
    }
    mParty.registerImmediatelyBeforeStart();
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdUMSBeforeStart::onBeforeStart()
{
    if (mNestedRunning)
        return;
    if (!isRunning()) {
        mParty.leave(true);
        return;
    }
    if (!mCommandBeforeStart) {
        mParty.leave(true);
        notifySuccessful();
        return;
    }
    mNestedRunning = true;
    mCommandBeforeStart->execute(this);
}

void CCmdUMSBeforeStart::onNestedEnd(bool successful)
{
    if (!mNestedRunning || !isRunning())
        return;
    mNestedRunning = false;
    mParty.leave(successful);
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdUMSBeforeStart::onTimeout()
{
    stopNested();
    mParty.leave(false);
    notifyFailed();
}

void CCmdUMSBeforeStart::onCancel()
{
    stopNested();
    // A start that waits for this command must not wait for good.
    mParty.leave(false);
}

void CCmdUMSBeforeStart::prepare()
{
    if (mCommandBeforeStart)
        mCommandBeforeStart->prepare();
}

void CCmdUMSBeforeStart::onSessionSet()
{
    if (mCommandBeforeStart)
        mCommandBeforeStart->setSession(getSession());
}

} // namespace UMSI
