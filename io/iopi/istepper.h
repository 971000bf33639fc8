#pragma once

#include "frame/mmu/crcptr.h"
#include "io/iopi/idigitalinput.h"

#include <list>

namespace IOPI {

// Ramp strategies count themselves.
class IStepperRampStrategy;
using CStepperRampStrategyRef = MMU::CRcPtr<IStepperRampStrategy>;

class IStepper : public INumericIOPoint {
public:
    class IStepperMotionDoneCB {
    public:
        virtual ~IStepperMotionDoneCB() = default;
        virtual void onMotionDone(bool flag, std::int32_t steps) = 0;
    };

    // Executes the prepared motion and stops it on an edge of the input.
    virtual bool doMoveToSensor(std::int32_t edgeKind, IDigitalInput* input, IStepperMotionDoneCB* callback);
    // Executes the prepared motion; its end is told through onInterrupt.
    virtual bool doExecuteMotion(IInterruptCB* callback);
    // Prepares a motion of the signed step count within maxTimeUs.
    virtual bool doPrepareMotion(std::int32_t steps, std::int32_t maxTimeUs);
    // Replaces the ramp strategy; the default keeps no reference.
    virtual void setMotionStrategy(const CStepperRampStrategyRef& strategy);
    virtual bool hasMotionFailed();
    // Sets or clears (0, null) the sensor a motion watches.
    virtual void setReferenceSensor(std::int32_t mode, IDigitalInput* input);
};

class IExtendedStepper : public IStepper {
public:
    class IStepPatternDoneCB {
    public:
        virtual ~IStepPatternDoneCB() = default;
        virtual void onStepPatternStarted() {}
        virtual void onStepPatternDone() = 0;
    };
    // Steps the coil phase by a pattern and synchronises the position.
    virtual bool doStepPattern(IStepPatternDoneCB* callback, const std::list<std::int32_t>& steps, std::int32_t mode,
        std::int32_t direction, std::int32_t repeatCount, bool setPhase, std::int32_t phase)
        = 0;
};

} // namespace IOPI
