#include "messaging/cmdi/ccmdparallel.h"

#include "messaging/cmdi/cmdiassert.h"

namespace CMDI {

namespace {

    void prepareAll(std::initializer_list<ICmd*> commands)
    {
        for (ICmd* command : commands)
            if (command != nullptr)
                command->prepare();
    }

    void cancelAll(std::initializer_list<ICmd*> commands)
    {
        for (ICmd* command : commands)
            if (command != nullptr)
                command->cancel();
    }

    void bindAll(CCmdSession* session, std::initializer_list<ICmd*> commands)
    {
        for (ICmd* command : commands)
            if (command != nullptr)
                command->setSession(session);
    }

} // namespace

// A report of a child is taken only while the holder runs: once it was
// cancelled (the script ended), a report still on its way starts nothing.

// ---- CCmdParallel --------------------------------------------------------------

void CCmdParallel::doExecute()
{
    mPending = 0;
    mAllSucceeded = true;
    if (mCommand1) {
        mPending = 1;
        mCommand1->execute(this);
    }
    if (mCommand2) {
        ++mPending;
        mCommand2->execute(this);
    }
    if (mPending == 0)
        notifySuccessful();
}

void CCmdParallel::childEnded(bool successful, int assertLine)
{
    if (!isRunning())
        return;
    --mPending;
    if (!successful)
        mAllSucceeded = false;
    if (mPending < 0) {
        reportAssertion("ccmdparallel", assertLine);
        mPending = 0;
        return;
    }
    if (mPending > 0)
        return;
    if (mAllSucceeded)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdParallel::onFailed() { childEnded(false, 118); }

void CCmdParallel::onSuccessful() { childEnded(true, 132); }

void CCmdParallel::prepare() { prepareAll({ mCommand1.get(), mCommand2.get() }); }

void CCmdParallel::onCancel()
{
    mPending = 0;
    cancelAll({ mCommand1.get(), mCommand2.get() });
}

void CCmdParallel::onSessionSet() { bindAll(getSession(), { mCommand1.get(), mCommand2.get() }); }

// ---- CCmdRepeat -------------------------------------------------------------------

void CCmdRepeat::doExecute()
{
    if (!mCommandRepeat) {
        notifySuccessful();
        return;
    }
    mRunsLeft = mRepeatCount;
    mCommandRepeat->execute(this);
}

void CCmdRepeat::onFailed()
{
    if (!isRunning())
        return;
    if (mAbortOnFailure) {
        notifyFailed();
        return;
    }
    if (mRepeatCount > 0 && --mRunsLeft < 1) {
        notifyFailed();
        return;
    }
    mCommandRepeat->execute(this);
}

void CCmdRepeat::onSuccessful()
{
    if (!isRunning())
        return;
    if (mRepeatCount > 0 && --mRunsLeft < 1) {
        notifySuccessful();
        return;
    }
    mCommandRepeat->execute(this);
}

void CCmdRepeat::prepare() { prepareAll({ mCommandRepeat.get() }); }

void CCmdRepeat::onCancel() { cancelAll({ mCommandRepeat.get() }); }

void CCmdRepeat::onSessionSet() { bindAll(getSession(), { mCommandRepeat.get() }); }

// ---- CCmdTryCatch ------------------------------------------------------------------

void CCmdTryCatch::doExecute()
{
    mCurrent = mCommandTry.get();
    if (mCurrent == nullptr) {
        notifySuccessful();
        return;
    }
    mCurrent->execute(this);
}

void CCmdTryCatch::onSuccessful()
{
    if (!isRunning())
        return;
    mCurrent = nullptr;
    notifySuccessful();
}

void CCmdTryCatch::onFailed()
{
    if (!isRunning())
        return;
    if (mCurrent != mCommandTry.get()) {
        mCurrent = nullptr;
        notifyFailed();
        return;
    }
    mCurrent = mCommandCatch.get();
    if (mCurrent == nullptr) {
        notifySuccessful();
        return;
    }
    mCurrent->execute(this);
}

void CCmdTryCatch::prepare() { prepareAll({ mCommandTry.get(), mCommandCatch.get() }); }

void CCmdTryCatch::onCancel()
{
    mCurrent = nullptr;
    cancelAll({ mCommandTry.get(), mCommandCatch.get() });
}

void CCmdTryCatch::onSessionSet() { bindAll(getSession(), { mCommandTry.get(), mCommandCatch.get() }); }

// ---- CCmdConditional -----------------------------------------------------------------

void CCmdConditional::run(ICmd* command)
{
    mCurrent = command;
    if (command == nullptr)
        notifySuccessful();
    else
        command->execute(this);
}

void CCmdConditional::doExecute() { run(mCommandCheck.get()); }

void CCmdConditional::onSuccessful()
{
    if (!isRunning())
        return;
    if (mCurrent == mCommandCheck.get()) {
        run(mCommandSuccessful.get());
        return;
    }
    mCurrent = nullptr;
    notifySuccessful();
}

void CCmdConditional::onFailed()
{
    if (!isRunning())
        return;
    if (mCurrent == mCommandCheck.get()) {
        run(mCommandFailed.get());
        return;
    }
    mCurrent = nullptr;
    notifyFailed();
}

void CCmdConditional::prepare() { prepareAll({ mCommandCheck.get(), mCommandSuccessful.get(), mCommandFailed.get() }); }

void CCmdConditional::onCancel()
{
    mCurrent = nullptr;
    cancelAll({ mCommandCheck.get(), mCommandSuccessful.get(), mCommandFailed.get() });
}

void CCmdConditional::onSessionSet()
{
    bindAll(getSession(), { mCommandCheck.get(), mCommandSuccessful.get(), mCommandFailed.get() });
}

} // namespace CMDI
