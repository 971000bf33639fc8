#pragma once

#include <cstdint>

namespace UHDI {

class IStepperCmd;

// Told when the trigger fires.
class IStepperCmdTriggerCB {
public:
    virtual ~IStepperCmdTriggerCB() = default;
    virtual bool isFinished() = 0;
    virtual void onTriggered() = 0;
};

// Decides when an armed command may move.
class IStepperCmdTrigger {
public:
    virtual ~IStepperCmdTrigger() = default;

    // Forgets the waiting command.
    virtual void cancel() = 0;
    // The command has ended (done, failed or aborted).
    virtual void release(IStepperCmd* command) = 0;
    // The last known duration of the window in µs.
    virtual std::int32_t getWindowTime() const = 0;
    virtual bool isReady() const = 0;
    virtual void waitForTrigger(IStepperCmd* command, IStepperCmdTriggerCB* callback) = 0;

protected:
    // The callback of the command that waits; null when none.
    IStepperCmdTriggerCB* mWaitingCB = nullptr;
};

} // namespace UHDI
