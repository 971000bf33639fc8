#pragma once

#include "io/iopi/istepper.h"

#include <atomic>

namespace UHDI {

class IStepperCmd;

// Told how a command's motion went: prepared, then done or failed.
class IStepperCmdExecutorCB {
public:
    virtual ~IStepperCmdExecutorCB() = default;
    virtual void onDone() = 0;
    virtual void onFailed() {}
    virtual void onPrepared() = 0;
};

// Carries out the motions of commands. The callback of the motion under way
// is pending until its end is reported, once.
class IStepperCmdExecutor {
public:
    virtual ~IStepperCmdExecutor() = default;

    virtual void execute(IStepperCmd* command, IStepperCmdExecutorCB* callback) = 0;
    virtual void prepare(IStepperCmd* command, IStepperCmdExecutorCB* callback) = 0;
    // A program error for executors without a strategy; the reference is
    // dropped.
    virtual void setMotionStrategy(const IOPI::CStepperRampStrategyRef& strategy);
    // The command's motion is given up (it outlasted its time): its end, if
    // it still comes, reaches nobody.
    virtual void abortMotion(IStepperCmd& command);

protected:
    void setPendingCB(IStepperCmdExecutorCB* callback) { mPendingCB.store(callback, std::memory_order_release); }
    // The pending callback, now no longer pending; null when none.
    IStepperCmdExecutorCB* takePendingCB() { return mPendingCB.exchange(nullptr, std::memory_order_acq_rel); }
    bool hasPendingCB() const { return mPendingCB.load(std::memory_order_acquire) != nullptr; }

private:
    // The end of a motion may be told on another thread than its start.
    std::atomic<IStepperCmdExecutorCB*> mPendingCB { nullptr };
};

} // namespace UHDI
