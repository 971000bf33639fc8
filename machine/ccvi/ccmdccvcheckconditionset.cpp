/*
 * Sends one check request and ends with the first result that carries the set's name, detaching
 * before it reports.
 */
#include "machine/ccvi/ccmdccvcheckconditionset.h"

namespace CCVI {

CCmdCCVCheckConditionSet::CCmdCCVCheckConditionSet() { detachFromChannel(); }

void CCmdCCVCheckConditionSet::doExecute()
{
    // Attached first, so that a result sent during the request is received.
    attachToChannel();
    mCheck.send(mConditionSetName, mQuery);
}

void CCmdCCVCheckConditionSet::onMessage(const CMsgCCVConditionSetResult& message)
{
    if (!isRunning() || message.mConditionName != mConditionSetName)
        return;
    detachFromChannel();
    if (message.mOk)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace CCVI
