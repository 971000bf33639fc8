#include "usp/usp/crepeatconditioncountedascending.h"

namespace USP {

CRepeatConditionCountedAscending::CRepeatConditionCountedAscending(RcOperandPtr counter, RcOperandPtr count,
                                                                   std::string name)
    : IRepeatCondition(std::move(name)), m_counter(std::move(counter)), m_count(std::move(count))
{
}

bool CRepeatConditionCountedAscending::isFulfilled()
{
    std::int32_t counter = 0;
    std::int32_t count = 0;
    return hasLinks() && m_count.readInt(count) && count >= 1 && m_counter.readInt(counter) && counter >= count;
}

void CRepeatConditionCountedAscending::reset()
{
    if (hasLinks())
        m_counter.writeTempInt(m_counter.minimumValue());
}

bool CRepeatConditionCountedAscending::step()
{
    if (!hasLinks())
        return false;
    if (isFulfilled())
        reset();
    else
        m_counter.writeTempInt(m_counter.intValue() + 1);
    return true;
}

} // namespace USP
