#pragma once

namespace ASL {

class CVsrCommand;
class IVSRFootCB;

// What a command tells the runner that executes it.
class IVsrCommandExecutor {
public:
    virtual ~IVsrCommandExecutor() = default;
    virtual void onCommandExecuted(CVsrCommand* command) = 0;
    // Execute again after a failed answer or a line error.
    virtual void onCommandFailed(CVsrCommand* command, IVSRFootCB* callback) = 0;
    // Execute again after a time-out.
    virtual void onCommandTimeout(CVsrCommand* command, IVSRFootCB* callback) = 0;
};

} // namespace ASL
