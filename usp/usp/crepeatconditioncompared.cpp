#include "usp/usp/crepeatconditioncompared.h"

namespace USP {

CRepeatConditionCompared::CRepeatConditionCompared(
    RcOperandPtr current, RcOperandPtr target, RcOperandPtr direction, std::string name, double tolerance)
    : IRepeatCondition(std::move(name))
    , mCurrent(std::move(current))
    , mDirection(std::move(direction))
    , mTarget(std::move(target))
    , mTolerance(tolerance)
{
}

bool CRepeatConditionCompared::isFulfilledAfter(double extra)
{
    if (!mCurrent || !mDirection || !mTarget)
        return false;
    double current = 0.0;
    double direction = 0.0;
    double target = 0.0;
    if (!mCurrent.getValue(current) || !mDirection->getValue(direction) || !mTarget->getValue(target))
        return false;
    const double difference = target - current + extra;
    if (direction >= 0.0)
        return difference <= mTolerance;
    return difference >= -mTolerance;
}

} // namespace USP
