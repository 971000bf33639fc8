/*
 * Prohibits the motor start, runs the nested commands and then withdraws the prohibition. Control
 * passes from doExecute to the result message, which starts the nested commands or, when a start
 * had got through, waits for the drive state message or the timeout. finish calls release before
 * it reports; cancelling and destruction call release directly.
 */
#include "drive/umsi/ccmdumslockdrive.h"

#include "messaging/cmdi/casyncrunner.h"

namespace UMSI {

CCmdUMSLockDrive::CCmdUMSLockDrive()
    : mResults(*this)
    , mDriveStates(*this)
{
    // Attached only while the command waits.
    mResults.detachFromChannel();
    mDriveStates.detachFromChannel();
}

CCmdUMSLockDrive::~CCmdUMSLockDrive() { release(); }

void CCmdUMSLockDrive::release()
{
    mResults.detachFromChannel();
    mDriveStates.detachFromChannel();
    // The flag makes release repeatable: the destructor running after finish sends no second
    // withdrawal.
    if (mDisabling)
        send(false);
    mDisabling = false;
}

void CCmdUMSLockDrive::finish(bool successful)
{
    release();
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdUMSLockDrive::doExecute()
{
    stopNested();
    mResults.attachToChannel();
    mDisabling = true;
    mRequestId = static_cast<std::int32_t>(send(true));
}

void CCmdUMSLockDrive::onMessage(const CMsgUMSDisableStartResult& message)
{
    if (!isRunning() || message.mId != mRequestId)
        return;
    mResults.detachFromChannel();
    if (message.mState == 0) {
        startNested();
        return;
    }
    // A start got through before the prohibition: the drive has to stand first.
    if (mTimeoutMs == 0) {
        finish(false);
        return;
    }
    mDriveStates.attachToChannel();
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdUMSLockDrive::onMessage(const CMsgUMSDriveState& message)
{
    if (!isRunning() || message.mState != 0)
        return;
    mDriveStates.detachFromChannel();
    // The limit covers the wait for standstill and not the run of the nested commands.
    if (CAsyncRunner* runner = getRunner())
        runner->cancelTimeout();
    startNested();
}

void CCmdUMSLockDrive::startNested()
{
    if (!runNested())
        finish(true);
}

void CCmdUMSLockDrive::onNestedEnd(bool successful)
{
    if (isRunning())
        finish(successful);
}

void CCmdUMSLockDrive::onTimeout()
{
    // A timeout that strikes while nested commands run is ignored; their own end decides the
    // result.
    if (!isNestedRunning())
        finish(false);
}

void CCmdUMSLockDrive::onCancel()
{
    cancelNested();
    release();
}

} // namespace UMSI
