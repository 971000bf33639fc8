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
    if (isNestedRunning())
        return;
    if (!isRunning()) {
        mParty.leave(true);
        return;
    }
    if (!runNested()) {
        mParty.leave(true);
        notifySuccessful();
    }
}

void CCmdUMSBeforeStart::onNestedEnd(bool successful)
{
    if (!isRunning())
        return;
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
    cancelNested();
    // A start that waits for this command must not wait for good.
    mParty.leave(false);
}

} // namespace UMSI
