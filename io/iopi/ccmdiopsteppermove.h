#pragma once

// The stepper script commands: a motion of a number of steps within a time,
// a move by quarter steps to an optional input edge, a move to a sensor that
// reports the steps counted, and a ramp strategy from a strategy file. The
// motion commands wait for the stepper's report on the session's thread and
// end with a fixed timeout when it does not come.

#include "io/iopi/istepper.h"
#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "oxf/OMReactive.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace IOPI {

// Turns a stepper's report, on whatever thread it comes, into a step of its
// owner on the owner's thread.
class CStepperCompletionReceiver : public OMReactive, public IInterruptCB, public IStepper::IStepperMotionDoneCB {
public:
    class IOwner {
    public:
        virtual void onMotionCompleted() = 0;

    protected:
        ~IOwner() = default;
    };

    CStepperCompletionReceiver(IOwner& owner, OMThread* thread);
    ~CStepperCompletionReceiver() override;

    // Only post.
    void onInterrupt() override;
    void onMotionDone(bool flag, std::int32_t steps) override;

    // The step count of the last motion-done report.
    std::int32_t getLastSteps() const { return mLastSteps.load(); }

private:
    struct Chart;

    IOwner& mOwner;
    std::atomic<std::int32_t> mLastSteps { 0 };
    OMChartPtr<Chart> mChart;
};

// What a motion command keeps of its completion receiver. The stepper is
// given a counted link, not the receiver: a motion under way holds the link
// until its report, and a report after the command was cancelled (or has
// gone) finds the link detached and does nothing.
class CStepperMotionWait {
public:
    explicit CStepperMotionWait(CStepperCompletionReceiver::IOwner& owner);
    ~CStepperMotionWait();
    CStepperMotionWait(const CStepperMotionWait&) = delete;
    CStepperMotionWait& operator=(const CStepperMotionWait&) = delete;

    // Makes the receiver on the thread when there is none.
    void bind(OMThread* thread);
    // Detaches and deletes the receiver; the stepper is not stopped.
    void drop();
    bool hasReceiver() const { return mReceiver != nullptr; }
    std::int32_t getLastSteps() const { return mReceiver ? mReceiver->getLastSteps() : 0; }

    // The callbacks for one motion; disarm when the stepper refused it.
    IInterruptCB* armInterrupt();
    IStepper::IStepperMotionDoneCB* armMotionDone();
    void disarm();

private:
    class CLink;

    CStepperCompletionReceiver::IOwner& mOwner;
    CLink* mLink;
    std::unique_ptr<CStepperCompletionReceiver> mReceiver;
};

// What the three motion commands share: the stepper, and the completion
// receiver made when the command joins its session and dropped when it is
// cancelled.
template <class Derived>
class CStepperMotionCmd : public CMDI::CTypedCmd<Derived>, public CStepperCompletionReceiver::IOwner {
public:
    void onSessionSet() override
    {
        if (CMDI::CCmdSession* session = this->getSession())
            mWait.bind(session->getThread());
    }
    void onCancel() override { mWait.drop(); }

protected:
    CStepperMotionCmd()
        : mWait(*this)
    {
    }

    IStepper* mStepper = nullptr;
    CStepperMotionWait mWait;
};

class CCmdIOPStepperExecuteMotion : public CStepperMotionCmd<CCmdIOPStepperExecuteMotion> {
public:
    ZEL_COMMAND(CCmdIOPStepperExecuteMotion)

    using CStepperMotionCB = CStepperCompletionReceiver;
    static constexpr std::int32_t kTimeoutMs = 5000;

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("StepperName", &CCmdIOPStepperExecuteMotion::mStepperName),
            CMDI::attribute("Steps", &CCmdIOPStepperExecuteMotion::mSteps),
            CMDI::attribute("MaxTimeUs", &CCmdIOPStepperExecuteMotion::mMaxTimeUs));
    }

    void prepare() override;
    void doExecute() override;
    void onTimeout() override;
    void onMotionCompleted() override;

    std::string mStepperName;
    std::string mSteps;
    std::string mMaxTimeUs;
};

class CCmdIOPStepperMove : public CStepperMotionCmd<CCmdIOPStepperMove> {
public:
    ZEL_COMMAND(CCmdIOPStepperMove)

    using CStepperMove = CStepperCompletionReceiver;
    static constexpr std::int32_t kTimeoutMs = 5000;

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdIOPStepperMove::mName),
            CMDI::attribute("QuaterSteps", &CCmdIOPStepperMove::mQuaterSteps),
            CMDI::attribute("MotionMode", &CCmdIOPStepperMove::mMotionMode),
            CMDI::attribute("Forward", &CCmdIOPStepperMove::mForward),
            CMDI::attribute("EndCondition", &CCmdIOPStepperMove::mEndCondition),
            CMDI::attribute("DigitalInput", &CCmdIOPStepperMove::mDigitalInput));
    }

    void prepare() override;
    void doExecute() override;
    void onTimeout() override;
    void onMotionCompleted() override;

    std::string mName;
    std::int32_t mQuaterSteps = 0;
    std::string mMotionMode;
    bool mForward = false;
    std::string mEndCondition;
    std::string mDigitalInput;

private:
    IDigitalInput* mInput = nullptr;
};

class CCmdIOPStepperMoveToSensor : public CStepperMotionCmd<CCmdIOPStepperMoveToSensor> {
public:
    ZEL_COMMAND(CCmdIOPStepperMoveToSensor)

    using CStepperMotionToSensorCB = CStepperCompletionReceiver;
    static constexpr std::int32_t kTimeoutMs = 10000;

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("StepperName", &CCmdIOPStepperMoveToSensor::mStepperName),
            CMDI::attribute("Steps", &CCmdIOPStepperMoveToSensor::mSteps),
            CMDI::attribute("EndCondition", &CCmdIOPStepperMoveToSensor::mEndCondition),
            CMDI::attribute("DigitalInput", &CCmdIOPStepperMoveToSensor::mDigitalInput),
            CMDI::attribute("RemainingStepsToSensor", &CCmdIOPStepperMoveToSensor::mRemainingStepsToSensor));
    }

    void prepare() override;
    void doExecute() override;
    void onTimeout() override;
    void onMotionCompleted() override;

    std::string mStepperName;
    std::string mSteps;
    std::string mEndCondition;
    std::string mDigitalInput;
    std::string mRemainingStepsToSensor;

private:
    IDigitalInput* mInput = nullptr;
};

class CCmdIOPStepperSetMotionStrategy : public CMDI::CTypedCmd<CCmdIOPStepperSetMotionStrategy> {
public:
    ZEL_COMMAND(CCmdIOPStepperSetMotionStrategy)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("StepperName", &CCmdIOPStepperSetMotionStrategy::mStepperName),
            CMDI::attribute("FileName", &CCmdIOPStepperSetMotionStrategy::mFileName),
            CMDI::attribute("StrategyName", &CCmdIOPStepperSetMotionStrategy::mStrategyName));
    }

    void prepare() override;
    void doExecute() override;

    std::string mStepperName;
    std::string mFileName;
    std::string mStrategyName;

private:
    IStepper* mStepper = nullptr;
};

// "PositiveEdge" 1, "NegativeEdge" 2, "BothEdges" 3, anything else 0.
std::int32_t stepperEdgeKind(const std::string& endCondition);

} // namespace IOPI
