/*
 * Runs a script in two steps: prepare loads it into a new executer, and execute moves that
 * executer from mPrepared to mRunning and starts it. The executer's report then clears mRunning
 * and goes on to the pending callback. A script dropped before its end goes through end().
 */
#include "io/uhd/csteppercmdexecutorscript.h"

#include "io/uhd/csteppercmdscript.h"

#include <utility>

namespace UHD {

CStepperCmdExecutorScript::~CStepperCmdExecutorScript()
{
    end(mPrepared);
    end(mRunning);
}

void CStepperCmdExecutorScript::prepare(UHDI::IStepperCmd* command, UHDI::IStepperCmdExecutorCB* callback)
{
    bool loaded = false;
    // A null command or one of another kind fails here and leaves an already prepared script
    // untouched.
    if (auto* script = dynamic_cast<CStepperCmdScript*>(command)) {
        end(mPrepared);
        mPrepared = new CMDI::CCmdExecuter();
        loaded = mPrepared->loadScriptFile(script->getScriptName());
        if (!loaded)
            end(mPrepared);
    }
    if (callback == nullptr)
        return;
    if (loaded)
        callback->onPrepared();
    else
        callback->onFailed();
}

void CStepperCmdExecutorScript::execute(UHDI::IStepperCmd*, UHDI::IStepperCmdExecutorCB* callback)
{
    if (mPrepared == nullptr) {
        if (callback != nullptr)
            callback->onFailed();
        return;
    }
    setPendingCB(callback);
    end(mRunning);
    // Stored before the start, because the report may arrive within executeScript and must find
    // mRunning set to clear it.
    mRunning = std::exchange(mPrepared, nullptr);
    mRunning->executeScript(this, true);
}

void CStepperCmdExecutorScript::abortMotion(UHDI::IStepperCmd& command)
{
    IStepperCmdExecutor::abortMotion(command);
    // A callback still pending after the base call means that the script's command was not
    // aborted, so the script goes on.
    if (!hasPendingCB())
        end(mRunning);
}

void CStepperCmdExecutorScript::onCmdExecuterFailed()
{
    // Forgotten before the callback is called, which may already start the next command.
    mRunning = nullptr;
    if (UHDI::IStepperCmdExecutorCB* callback = takePendingCB())
        callback->onFailed();
}

void CStepperCmdExecutorScript::onCmdExecuterSuccessful()
{
    mRunning = nullptr;
    if (UHDI::IStepperCmdExecutorCB* callback = takePendingCB())
        callback->onDone();
}

void CStepperCmdExecutorScript::end(CMDI::CCmdExecuter*& executer)
{
    // The field is cleared first, so nothing called from terminateScript finds the old pointer in
    // it.
    if (CMDI::CCmdExecuter* held = std::exchange(executer, nullptr))
        held->terminateScript();
}

} // namespace UHD
