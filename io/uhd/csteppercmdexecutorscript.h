#pragma once

#include "io/uhdi/isteppercmdexecutor.h"
#include "messaging/cmdi/ccmdexecuter.h"

namespace UHD {

// Runs the command script a script command names, on the current thread:
// loads it when the command is prepared (a script that cannot be loaded
// fails the command there) and runs it when the command executes.
class CStepperCmdExecutorScript : public UHDI::IStepperCmdExecutor, public CMDI::CCmdExecuter::ICmdExecuterCB {
public:
    CStepperCmdExecutorScript() = default;
    // Ends the script it holds, prepared or running.
    ~CStepperCmdExecutorScript() override;

    void prepare(UHDI::IStepperCmd* command, UHDI::IStepperCmdExecutorCB* callback) override;
    void execute(UHDI::IStepperCmd* command, UHDI::IStepperCmdExecutorCB* callback) override;
    // The running script is ended as well.
    void abortMotion(UHDI::IStepperCmd& command) override;

    void onCmdExecuterFailed() override;
    void onCmdExecuterSuccessful() override;

    bool hasPreparedScript() const { return mPrepared != nullptr; }
    bool hasRunningScript() const { return mRunning != nullptr; }

private:
    static void end(CMDI::CCmdExecuter*& executer);

    CMDI::CCmdExecuter* mPrepared = nullptr;
    // Deletes itself at the end of the script; forgotten when it reports.
    CMDI::CCmdExecuter* mRunning = nullptr;
};

} // namespace UHD
