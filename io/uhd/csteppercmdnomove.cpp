/*
 * Keeps the caller's position by pointer, so the pointed-to value must live as long as the command
 * does.
 */
#include "io/uhd/csteppercmdnomove.h"

namespace UHD {

CStepperCmdNoMove::CStepperCmdNoMove(UHDI::IStepperCmdTrigger* trigger, UHDI::IStepperCmdExecutor* executor,
    const IOPI::CStepperRampStrategyRef& strategy, const std::int32_t* currentPosition)
    : IStepperCmd(trigger, executor)
    , mStrategy(strategy)
    , mCurrentPosition(currentPosition)
{
}

} // namespace UHD
