#include "usp/usp/crepeatconditionobserved.h"

namespace USP {

CRepeatConditionObserved::CRepeatConditionObserved(RcOperandPtr observed, std::string name)
    : IRepeatCondition(std::move(name))
    , mObserved(std::move(observed))
{
}

bool CRepeatConditionObserved::isFulfilled()
{
    double value = 0.0;
    return mObserved && mObserved->getValue(value) && value > 0.0;
}

} // namespace USP
