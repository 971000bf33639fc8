#pragma once

namespace UHDI {
class IStepperCmd;
}

namespace UHD {

// What a runner tells its handler of each command that became current and
// was not aborted. The command is alive during the call; the runner deletes
// it afterwards.
class IStepperCmdRunnerCB {
public:
    virtual ~IStepperCmdRunnerCB() = default;
    virtual void onCmdDone(UHDI::IStepperCmd* command) = 0;
    virtual void onCmdFailed(UHDI::IStepperCmd* command) { (void)command; }
};

} // namespace UHD
