/*
 * Implements a move whose distance is worked out anew at each call from the target and the
 * handler's position variable. Time and distance therefore follow the axis while the command
 * waits. A merge replaces target, strategy and user value, and later calls use the new figures.
 */
#include "io/uhd/csteppercmdmove.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/cstepperramptraversingtimecalculator.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace UHD {

namespace {

    // The budget of a move without trigger.
    constexpr std::int32_t kBudgetWithoutTriggerUs = 3000;

} // namespace

CStepperCmdMove::CStepperCmdMove(UHDI::IStepperCmdTrigger* trigger, UHDI::IStepperCmdExecutor* executor,
    const IOPI::CStepperRampStrategyRef& strategy, std::int32_t targetPosition, const std::int32_t* currentPosition,
    const IOPI::CStepperRampTraversingTimeCalculator* calculator)
    : IStepperCmd(trigger, executor)
    , mStrategy(strategy)
    , mTargetPosition(targetPosition)
    , mCurrentPosition(currentPosition)
    , mCalculator(calculator)
{
}

void* CStepperCmdMove::operator new(std::size_t size)
{
    // A derived class without its own operator new would arrive here with its larger size, which
    // does not fit the blocks of this pool.
    if (size != sizeof(CStepperCmdMove))
        OSSI::assertFailed("uhd/csteppercmdmove", 40);
    return CPooledClass::operator new(size);
}

void CStepperCmdMove::operator delete(void* block) { CPooledClass::operator delete(block); }

bool CStepperCmdMove::mergeFrom(UHDI::IStepperCmd* newer)
{
    auto* move = dynamic_cast<CStepperCmdMove*>(newer);
    // Two moves without trigger count as having the same one. A null or foreign newer command is
    // refused; the newer command is not deleted here.
    if (move == nullptr || move->getTrigger() != getTrigger() || move->getExecutor() != getExecutor())
        return false;
    mStrategy = move->mStrategy;
    mTargetPosition = move->mTargetPosition;
    setUserValue(move->getUserValue());
    return true;
}

std::int32_t CStepperCmdMove::getCalculatedTime() const
{
    const std::int32_t steps = std::abs(getStepsToGo());
    if (mCalculator != nullptr)
        return mCalculator->getExactTime(steps);
    if (!mStrategy)
        return 0;
    const std::int32_t budget = getTrigger() != nullptr ? getTrigger()->getWindowTime() : kBudgetWithoutTriggerUs;
    std::int32_t left = steps;
    std::int32_t timeUs = budget;
    // Both arguments are counted down. Two steps that fill a budget of 3000 µs leave timeUs at 0,
    // so the result is 3000 - 0 = 3000.
    mStrategy->applyDry(left, timeUs);
    return budget - timeUs;
}

std::int32_t CStepperCmdMove::getStepsToGo() const
{
    // The target may come from outside (a PC's move request): the distance
    // saturates instead of wrapping.
    const std::int64_t steps = std::int64_t { mTargetPosition } - UHDI::positionAt(mCurrentPosition);
    // Target 2147483647 at position -10 would be 2147483657 steps and becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        steps, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A move without strategy is not quiet.
bool CStepperCmdMove::isQuiet() const { return mStrategy && mStrategy->isSpecial(); }

} // namespace UHD
