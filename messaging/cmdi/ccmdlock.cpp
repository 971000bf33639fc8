#include "messaging/cmdi/ccmdlock.h"

#include "messaging/cmdi/casyncrunner.h"
#include "trace/tcsi/tracetypes.h"

namespace CMDI {

CCmdLock::~CCmdLock()
{
    if (!mItem)
        return;
    trace("Free Lock", TCSI::eTraceInfo);
    queue().releaseLock(*mItem);
    mItem.reset();
}

void CCmdLock::doExecute()
{
    if (!mItem) {
        mItem = std::make_unique<CCmdLockManager::CCmdLockItem>(*this, getSession()->getThread());
        mItem->startBehavior();
    }
    stopNested();
    if (mQueue != nullptr && mQueue->contains(*mItem))
        mQueue->releaseLock(*mItem);
    if (mLockTimeoutMs > 0)
        startTimeout(mLockTimeoutMs);
    trace("Request Lock", TCSI::eTraceInfo);
    mQueue = &CCmdLockManager::getLockQueue(mId);
    mQueue->requestLock(*mItem);
}

void CCmdLock::onLocked()
{
    if (CAsyncRunner* runner = getRunner())
        runner->cancelTimeout();
    CCmdLockManager::CLockQueue& queue = this->queue();
    // A grant that comes late (the request timed out or was cancelled and
    // asked anew) is only good while the item is really first.
    if (isNestedRunning() || !queue.holdsLock(*mItem))
        return;
    if (!isRunning()) {
        queue.releaseLock(*mItem);
        return;
    }
    if (!mNestedCommands) {
        // Nothing to run under the lock: give it back at once.
        queue.releaseLock(*mItem);
        notifySuccessful();
        return;
    }
    trace("Execute Lock", TCSI::eTraceInfo);
    runNested();
}

CCmdLockManager::CLockQueue& CCmdLock::queue()
{
    if (mQueue == nullptr)
        mQueue = &CCmdLockManager::getLockQueue(mId);
    return *mQueue;
}

void CCmdLock::freeLock()
{
    trace("Free Lock", TCSI::eTraceInfo);
    if (mItem)
        queue().releaseLock(*mItem);
}

void CCmdLock::finish(bool successful)
{
    freeLock();
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdLock::onNestedEnd(bool successful)
{
    if (isRunning())
        finish(successful);
}

void CCmdLock::onTimeout()
{
    // The lock came after all: the nested commands decide.
    if (isNestedRunning())
        return;
    trace("Lock timeout", TCSI::eTraceInfo);
    freeLock();
    finish(false);
}

void CCmdLock::onCancel()
{
    cancelNested();
    if (!mItem)
        return;
    if (mNestedCommands)
        trace("Free Lock", TCSI::eTraceInfo);
    queue().releaseLock(*mItem);
}

} // namespace CMDI
