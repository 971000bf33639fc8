#pragma once

namespace SWC {

// The view of an input operation of the operation table that the
// controller's virtual-function adapters and machine-state notices reach.
class CInOperation {
public:
    virtual ~CInOperation() = default;
    // The operation's own work when its key function fires.
    virtual void execute() = 0;
    virtual bool notifyMachineStarted() = 0;
    virtual bool notifyMachineStopped() = 0;
};

} // namespace SWC
