#include "usp/usp/crepeatconditioncounteddescending.h"

namespace USP {

CRepeatConditionCountedDescending::CRepeatConditionCountedDescending(RcOperandPtr remainder, RcOperandPtr count,
                                                                     std::string name)
    : IRepeatCondition(std::move(name)), m_remainder(std::move(remainder)), m_count(std::move(count))
{
}

bool CRepeatConditionCountedDescending::isFulfilled()
{
    return hasLinks() && m_count.intValue() >= 1 && m_remainder.intValue() == 1;
}

void CRepeatConditionCountedDescending::reset()
{
    std::int32_t count = 0;
    if (hasLinks() && m_count.readInt(count))
        m_remainder.writeTempInt(count);
}

bool CRepeatConditionCountedDescending::step()
{
    if (!hasLinks())
        return false;
    const std::int32_t remainder = m_remainder.intValue();
    if (remainder > 1) {
        m_remainder.writeTempInt(remainder - 1);
        return true;
    }
    if (m_count.intValue() > 0) {
        reset();
        return true;
    }
    if (remainder != 0)
        m_remainder.writeTempInt(0);
    return false;
}

} // namespace USP
