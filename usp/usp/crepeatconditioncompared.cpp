#include "usp/usp/crepeatconditioncompared.h"

namespace USP {

CRepeatConditionCompared::CRepeatConditionCompared(RcOperandPtr current, RcOperandPtr target, RcOperandPtr direction,
                                                   std::string name, double tolerance)
    : IRepeatCondition(std::move(name)),
      m_current(std::move(current)),
      m_direction(std::move(direction)),
      m_target(std::move(target)),
      m_tolerance(tolerance)
{
}

bool CRepeatConditionCompared::isFulfilledAfter(double extra)
{
    if (!m_current || !m_direction || !m_target)
        return false;
    double current = 0.0;
    double direction = 0.0;
    double target = 0.0;
    if (!m_current.getValue(current) || !m_direction->getValue(direction) || !m_target->getValue(target))
        return false;
    const double difference = target - current + extra;
    if (direction >= 0.0)
        return difference <= m_tolerance;
    return difference >= -m_tolerance;
}

} // namespace USP
