/*
 * Sends the lock message, runs the nested commands and gives the lock back when they end. Without
 * mBackToPreviousMode the nested result becomes the command's own; with it, the unlock travels in
 * the change-back request and the result comes from the mode messages that CModeReceiver passes
 * on. mGoingBack marks that second phase, and mode messages outside it are ignored.
 */
#include "machine/maci/ccmdmaclocksystemmode.h"

namespace MACI {

void CCmdMACLockSystemMode::doExecute()
{
    mGoingBack = false;
    if (!mNestedCommands) {
        notifyFailed();
        return;
    }
    CMsgMACLockSystemMode::Sender::send(true);
    runNested();
}

void CCmdMACLockSystemMode::onNestedEnd(bool successful)
{
    if (!isRunning())
        return;
    if (!mBackToPreviousMode) {
        CMsgMACLockSystemMode::Sender::send(false);
        if (successful)
            notifySuccessful();
        else
            notifyFailed();
        return;
    }
    // The receiver has to exist before the request goes out, or the answer could pass unheard.
    if (!mReceiver)
        mReceiver = std::make_unique<CModeReceiver>(*this);
    mGoingBack = true;
    CMsgMACUnlockAndChangeToPreviousSystemMode::Sender::send();
}

void CCmdMACLockSystemMode::onModeChanged(std::int32_t, std::int32_t)
{
    if (!mGoingBack || !isRunning())
        return;
    mGoingBack = false;
    notifySuccessful();
}

void CCmdMACLockSystemMode::onModeRefused(std::int32_t runMode, std::int32_t subMode)
{
    // The change-back request names no mode, so its refusal carries (10, 216); a refusal of (2,
    // 95) belongs to another request and is passed over.
    if (!mGoingBack || !isRunning() || runMode != 10 || subMode != 216)
        return;
    mGoingBack = false;
    notifyFailed();
}

void CCmdMACLockSystemMode::onCancel()
{
    // Read before cancelNested ends the nested run. While going back nothing nested runs, so no
    // second unlock is sent.
    const bool locked = isNestedRunning();
    cancelNested();
    // The lock goes with the cancelled commands.
    if (locked)
        CMsgMACLockSystemMode::Sender::send(false);
    mGoingBack = false;
}

} // namespace MACI
