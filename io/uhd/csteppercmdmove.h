#pragma once

#include "frame/mmu/cpooledclass.h"
#include "io/uhdi/isteppercmd.h"

#include <cstddef>
#include <cstdint>

namespace IOPI {
class CStepperRampTraversingTimeCalculator;
}

namespace UHD {

// A move of the handler's axis to a target position under a ramp strategy.
// A newer move for the same trigger and executor is merged into it.
class CStepperCmdMove : public UHDI::IStepperCmd, public MMU::CPooledClass<CStepperCmdMove, 32> {
public:
    static constexpr const char* kClassName = "CStepperCmdMove";

    // currentPosition: the handler's position variable in steps, read while
    // the command lives. calculator: not owned; none calculates with the
    // strategy.
    CStepperCmdMove(UHDI::IStepperCmdTrigger* trigger, UHDI::IStepperCmdExecutor* executor,
        const IOPI::CStepperRampStrategyRef& strategy, std::int32_t targetPosition, const std::int32_t* currentPosition,
        const IOPI::CStepperRampTraversingTimeCalculator* calculator = nullptr);

    // From the class's pool; only for objects of the class itself.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    bool mergeFrom(UHDI::IStepperCmd* newer) override;
    std::int32_t getTargetPosition() const override { return mTargetPosition; }
    // The calculator's exact time; else the time the strategy takes for the
    // steps within the trigger's window time (3000 µs without trigger).
    std::int32_t getCalculatedTime() const override;
    std::int32_t getStepsToGo() const override;
    IOPI::CStepperRampStrategyRef getMotionStrategy() const override { return mStrategy; }
    bool isQuiet() const override;

private:
    IOPI::CStepperRampStrategyRef mStrategy;
    std::int32_t mTargetPosition;
    const std::int32_t* mCurrentPosition;
    const IOPI::CStepperRampTraversingTimeCalculator* mCalculator;
};

} // namespace UHD
