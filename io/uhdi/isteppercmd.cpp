/*
 * Passes a command's calls down to its trigger and executor, and their reports up to the command
 * callback. A firing trigger does not start the motion by itself: onTriggered only tells the
 * callback, and the motion begins when execute is called.
 */
#include "io/uhdi/isteppercmd.h"

#include "frame/ossi/ossiassert.h"

namespace UHDI {

namespace {
    constexpr const char* kSource = "uhdi/isteppercmd";
} // namespace

IStepperCmd::IStepperCmd(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor)
    : mExecutor(executor)
    , mTrigger(trigger)
{
}

// Without a command callback nobody can tell, and the answer is false.
bool IStepperCmd::isFinished() { return mCmdCB != nullptr && mCmdCB->isIdle(); }

void IStepperCmd::onTriggered()
{
    if (mCmdCB != nullptr)
        mCmdCB->onCmdTriggered();
}

void IStepperCmd::execute()
{
    if (mExecutor == nullptr) {
        OSSI::assertFailed(kSource, 72);
        return;
    }
    // The command goes in twice, as the motion to carry out and as the callback for its end.
    mExecutor->execute(this, this);
}

void IStepperCmd::releaseTrigger()
{
    if (mTrigger != nullptr)
        mTrigger->release(this);
}

std::int32_t IStepperCmd::getWindowTime() const { return mTrigger != nullptr ? mTrigger->getWindowTime() : 0; }

void IStepperCmd::prepare()
{
    if (mExecutor == nullptr) {
        OSSI::assertFailed(kSource, 138);
        return;
    }
    mExecutor->prepare(this, this);
}

void IStepperCmd::arm(bool on)
{
    if (!on) {
        if (mTrigger != nullptr)
            mTrigger->cancel();
        return;
    }
    // Without a trigger the callback is told inside this call, so it must expect onCmdTriggered
    // before arm returns.
    if (mTrigger != nullptr)
        mTrigger->waitForTrigger(this, this);
    else if (mCmdCB != nullptr)
        mCmdCB->onCmdTriggered();
}

void IStepperCmd::abortMotion()
{
    if (mExecutor != nullptr)
        mExecutor->abortMotion(*this);
}

void IStepperCmd::onDone()
{
    if (mCmdCB != nullptr)
        mCmdCB->onCmdDone();
}

void IStepperCmd::onFailed()
{
    if (mCmdCB != nullptr)
        mCmdCB->onCmdFailed();
}

void IStepperCmd::onPrepared()
{
    if (mCmdCB != nullptr)
        mCmdCB->onCmdPrepared();
}

} // namespace UHDI
