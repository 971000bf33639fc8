#include "usp/usp/crepeatconditioncountedascending.h"

namespace USP {

CRepeatConditionCountedAscending::CRepeatConditionCountedAscending(
    RcOperandPtr counter, RcOperandPtr count, std::string name)
    : IRepeatCondition(std::move(name))
    , mCounter(std::move(counter))
    , mCount(std::move(count))
{
}

bool CRepeatConditionCountedAscending::isFulfilled()
{
    std::int32_t counter = 0;
    std::int32_t count = 0;
    return hasLinks() && mCount.readInt(count) && count >= 1 && mCounter.readInt(counter) && counter >= count;
}

void CRepeatConditionCountedAscending::reset()
{
    if (hasLinks())
        mCounter.writeTempInt(mCounter.minimumValue());
}

bool CRepeatConditionCountedAscending::step()
{
    if (!hasLinks())
        return false;
    if (isFulfilled())
        reset();
    else
        mCounter.writeTempInt(mCounter.intValue() + 1);
    return true;
}

} // namespace USP
