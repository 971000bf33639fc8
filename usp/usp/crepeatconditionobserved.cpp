#include "usp/usp/crepeatconditionobserved.h"

namespace USP {

CRepeatConditionObserved::CRepeatConditionObserved(RcOperandPtr observed, std::string name)
    : IRepeatCondition(std::move(name)), m_observed(std::move(observed))
{
}

bool CRepeatConditionObserved::isFulfilled()
{
    double value = 0.0;
    return m_observed && m_observed->getValue(value) && value > 0.0;
}

} // namespace USP
