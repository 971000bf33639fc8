#include "usp/usp/crepeatconditioncounteddescending.h"

namespace USP {

CRepeatConditionCountedDescending::CRepeatConditionCountedDescending(
    RcOperandPtr remainder, RcOperandPtr count, std::string name)
    : IRepeatCondition(std::move(name))
    , mRemainder(std::move(remainder))
    , mCount(std::move(count))
{
}

bool CRepeatConditionCountedDescending::isFulfilled()
{
    return hasLinks() && mCount.intValue() >= 1 && mRemainder.intValue() == 1;
}

void CRepeatConditionCountedDescending::reset()
{
    std::int32_t count = 0;
    if (hasLinks() && mCount.readInt(count))
        mRemainder.writeTempInt(count);
}

bool CRepeatConditionCountedDescending::step()
{
    if (!hasLinks())
        return false;
    const std::int32_t remainder = mRemainder.intValue();
    if (remainder > 1) {
        mRemainder.writeTempInt(remainder - 1);
        return true;
    }
    if (mCount.intValue() > 0) {
        reset();
        return true;
    }
    if (remainder != 0)
        mRemainder.writeTempInt(0);
    return false;
}

} // namespace USP
