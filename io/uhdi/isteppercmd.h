#pragma once

#include "io/iopi/istepperrampstrategy.h"
#include "io/uhdi/isteppercmdexecutor.h"
#include "io/uhdi/isteppercmdtrigger.h"

#include <cstdint>

namespace UHDI {

// One motion of a stepper: prepared by its executor, armed on its trigger
// (none: it fires as soon as it is armed), executed when the trigger fires.
// A command is the callback of its own trigger and of its own executor and
// passes what they tell on to its command callback, the runner.
class IStepperCmd : public IStepperCmdTriggerCB, public IStepperCmdExecutorCB {
public:
    class IStepperCmdCB {
    public:
        virtual ~IStepperCmdCB() = default;
        virtual bool isIdle() { return false; }
        virtual void onCmdDone() = 0;
        virtual void onCmdFailed() {}
        virtual void onCmdPrepared() = 0;
        virtual void onCmdTriggered() = 0;
    };

    // Neither is owned.
    IStepperCmd(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor);
    ~IStepperCmd() override = default;
    IStepperCmd(const IStepperCmd&) = delete;
    IStepperCmd& operator=(const IStepperCmd&) = delete;

    // The trigger's callback face.
    bool isFinished() override;
    void onTriggered() override;

    virtual void execute();
    virtual void releaseTrigger();
    // True when this command took the newer one over; the caller then
    // deletes the newer one.
    virtual bool mergeFrom(IStepperCmd* newer) = 0;
    // The axis position in steps after this command.
    virtual std::int32_t getTargetPosition() const = 0;
    // The expected duration of the motion in µs.
    virtual std::int32_t getCalculatedTime() const = 0;
    // The trigger's window time in µs; 0 without trigger.
    virtual std::int32_t getWindowTime() const;
    // Signed: the sign is the direction.
    virtual std::int32_t getStepsToGo() const = 0;
    virtual IOPI::CStepperRampStrategyRef getMotionStrategy() const = 0;
    virtual void prepare();
    // Turns timing errors of trigger and runner into nothing or info lines.
    virtual bool isQuiet() const { return false; }
    // True: wait for the trigger (or fire at once without one); false:
    // stop waiting.
    virtual void arm(bool on);
    // The motion under way is given up: the executor forgets its report.
    virtual void abortMotion();

    // The executor's callback face.
    void onDone() override;
    void onFailed() override;
    void onPrepared() override;

    void setCmdCB(IStepperCmdCB* callback) { mCmdCB = callback; }
    IStepperCmdCB* getCmdCB() const { return mCmdCB; }
    bool isMergeable() const { return mMergeable; }
    void setMergeable(bool on) { mMergeable = on; }
    std::int32_t getUserValue() const { return mUserValue; }
    void setUserValue(std::int32_t value) { mUserValue = value; }
    IStepperCmdTrigger* getTrigger() const { return mTrigger; }
    void setTrigger(IStepperCmdTrigger* trigger) { mTrigger = trigger; }
    IStepperCmdExecutor* getExecutor() const { return mExecutor; }

private:
    bool mMergeable = true;
    std::int32_t mUserValue = 0;
    IStepperCmdCB* mCmdCB = nullptr;
    IStepperCmdExecutor* mExecutor;
    IStepperCmdTrigger* mTrigger;
};

// The position a handler's variable holds, in steps; 0 without one.
inline std::int32_t positionAt(const std::int32_t* position) { return position != nullptr ? *position : 0; }

} // namespace UHDI
