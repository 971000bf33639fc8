/*
 * Answers the command interface with no steps and no calculated time, which gives the runner its
 * 4200 ms limit for such a command.
 */
#pragma once

#include "io/uhdi/isteppercmd.h"

#include <cstdint>

namespace UHD {

// A command that moves nothing: the axis stays where it is.
class CStepperCmdNoMove : public UHDI::IStepperCmd {
public:
    CStepperCmdNoMove(UHDI::IStepperCmdTrigger* trigger, UHDI::IStepperCmdExecutor* executor,
        const IOPI::CStepperRampStrategyRef& strategy, const std::int32_t* currentPosition);

    bool mergeFrom(UHDI::IStepperCmd*) override { return false; }
    // Read at each call, not at construction, so it follows the position.
    std::int32_t getTargetPosition() const override { return UHDI::positionAt(mCurrentPosition); }
    std::int32_t getCalculatedTime() const override { return 0; }
    std::int32_t getStepsToGo() const override { return 0; }
    IOPI::CStepperRampStrategyRef getMotionStrategy() const override { return mStrategy; }

private:
    IOPI::CStepperRampStrategyRef mStrategy;
    // Not owned; it has to outlive the command.
    const std::int32_t* mCurrentPosition;
};

} // namespace UHD
