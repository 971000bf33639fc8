/*
 * Plays the answering side for one request in up to two timed phases: waiting for the request,
 * then delaying the final result. Both phases share onTimeout, and mWaiting tells it which one ran
 * out.
 */
#include "machine/mssi/ccmdmsstest.h"

#include "messaging/cmdi/casyncrunner.h"

namespace MSSI {

void CCmdMSSTest::doExecute()
{
    if (mRequests == nullptr)
        mRequests = std::make_unique<CRequests>(*this);
    mWaiting = true;
    mRequestId = 0;
    if (mTimeoutMs == 0)
        mTimeoutMs = kDefaultTimeoutMs;
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdMSSTest::onRequest(const CMsgMSSSet& message)
{
    if (!isRunning())
        return;
    if (message.mState != mState) {
        if (!mWaitState)
            notifyFailed();
        return;
    }
    mRequestId = message.getSequenceNumber();
    // The first answer echoes the requested state under the request's number; onTimeout reuses
    // that stored number for the result.
    send(static_cast<std::int32_t>(mRequestId), mState);
    if (mWaitMs == 0) {
        notifySuccessful();
        return;
    }
    if (mWaitMs > 0) {
        mWaiting = false;
        // The wait for the request gives way to the wait for the answer.
        if (CAsyncRunner* runner = getRunner())
            runner->cancelTimeout();
        startTimeout(mWaitMs);
    }
}

void CCmdMSSTest::onTimeout()
{
    if (mWaiting) {
        notifyFailed();
        return;
    }
    send(static_cast<std::int32_t>(mRequestId), mResult);
    notifySuccessful();
}

} // namespace MSSI
