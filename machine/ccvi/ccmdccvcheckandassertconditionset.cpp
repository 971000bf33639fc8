/*
 * Runs the assertion as a command: it attaches to both answer channels, sends the assertion and
 * waits for a matching result, a user cancel or the timeout. Each of these ends goes through
 * finish, while cancelling the command takes its own path without a notification.
 */
#include "machine/ccvi/ccmdccvcheckandassertconditionset.h"

namespace CCVI {

CCmdCCVCheckAndAssertConditionSet::CCmdCCVCheckAndAssertConditionSet() { detach(); }

void CCmdCCVCheckAndAssertConditionSet::detach()
{
    CMsgCCVConditionSetResult::Receiver::detachFromChannel();
    CMsgCCVConditionSetUserCancelled::Receiver::detachFromChannel();
}

void CCmdCCVCheckAndAssertConditionSet::doExecute()
{
    // Attached before sending, so that an immediate answer is not missed.
    CMsgCCVConditionSetResult::Receiver::attachToChannel();
    CMsgCCVConditionSetUserCancelled::Receiver::attachToChannel();
    mAsserting = true;
    mAssert.send(mConditionSetName, mQuery);
    // A negative timeout starts no timer, so the wait is unlimited.
    if (mTimeoutMs == 0)
        finish(false);
    else if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdCCVCheckAndAssertConditionSet::finish(bool successful)
{
    detach();
    // Cleared before notifying, so that a later onCancel does not withdraw the assertion twice.
    mAsserting = false;
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
    mIgnore.send(mConditionSetName);
}

void CCmdCCVCheckAndAssertConditionSet::onCancel()
{
    detach();
    if (!mAsserting)
        return;
    mAsserting = false;
    mIgnore.send(mConditionSetName);
}

void CCmdCCVCheckAndAssertConditionSet::onTimeout()
{
    if (isRunning())
        finish(false);
}

void CCmdCCVCheckAndAssertConditionSet::onMessage(const CMsgCCVConditionSetResult& message)
{
    // A result with the other Ok value is passed over and the wait goes on.
    if (isRunning() && message.mConditionName == mConditionSetName && message.mOk == mResult)
        finish(true);
}

void CCmdCCVCheckAndAssertConditionSet::onMessage(const CMsgCCVConditionSetUserCancelled& message)
{
    if (isRunning() && message.mConditionName == mConditionSetName)
        finish(false);
}

} // namespace CCVI
