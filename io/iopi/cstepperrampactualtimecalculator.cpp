#include "io/iopi/cstepperrampactualtimecalculator.h"

namespace IOPI {

std::uint16_t CStepperRampActualTimeCalculator::calculate(
    const IStepperRampStrategy* strategy, std::int32_t steps, std::int32_t limit)
{
    if (limit > steps)
        return 0xFFFF;
    mCounted = 0;
    mTotal = 0;
    mTimeLeft = 0;
    mRepeat = 0;
    mLimit = limit;
    if (strategy == nullptr)
        return 0;
    std::int32_t timeUs = 0;
    strategy->apply(steps, timeUs, this);
    mTimeLeft = static_cast<std::uint16_t>(-timeUs);
    return mTotal;
}

void CStepperRampActualTimeCalculator::addStep(std::uint16_t us)
{
    for (std::int32_t r = 0; r < mRepeat && mCounted < mLimit; ++r) {
        mTotal = static_cast<std::uint16_t>(mTotal + us);
        ++mCounted;
    }
}

void CStepperRampActualTimeCalculator::addDelay(std::int32_t us)
{
    if (mCounted < mLimit)
        mTotal = static_cast<std::uint16_t>(mTotal + us);
}

} // namespace IOPI
