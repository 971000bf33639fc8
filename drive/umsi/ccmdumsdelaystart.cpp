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

void CCmdUMSDelayStart::doExecute()
{
    stopNested();
    if (!mCommands) {
        notifySuccessful();
        return;
    }
    mParty.registerImmediatelyBeforeStart();
    runNested();
}

void CCmdUMSDelayStart::onBeforeStart()
{
    if (!isNestedRunning()) {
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
    cancelNested();
    // A start that waits for this command must not wait for good.
    mParty.leave(false);
}

} // namespace UMSI
