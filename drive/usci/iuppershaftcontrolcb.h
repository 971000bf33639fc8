#pragma once

namespace USCI {

// Told when the machine has started and when it has stopped. The control
// does not own it, so it cannot be deleted through this interface.
class IUpperShaftControlCB {
public:
    virtual void onStarted() = 0;
    virtual void onStopped(bool softStop) = 0;

protected:
    ~IUpperShaftControlCB() = default;
};

} // namespace USCI
