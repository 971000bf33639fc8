#include "usp/usp/crepeatconditionswitched.h"

namespace USP {

CRepeatConditionSwitched::CRepeatConditionSwitched(RcRepeatConditionPtr selector, RcRepeatConditionPtr whenTrue,
                                                   RcRepeatConditionPtr whenFalse, RcOperandPtr, RcOperandPtr,
                                                   std::string name)
    : IRepeatCondition(std::move(name)),
      m_whenFalse(std::move(whenFalse)),
      m_selector(std::move(selector)),
      m_whenTrue(std::move(whenTrue))
{
}

bool CRepeatConditionSwitched::isFulfilled()
{
    if (!hasConditions())
        return false;
    return m_selector->isFulfilled() ? m_whenTrue->isFulfilled() : m_whenFalse->isFulfilled();
}

void CRepeatConditionSwitched::reset()
{
    for (const RcRepeatConditionPtr& condition : {m_whenTrue, m_whenFalse, m_selector}) {
        if (condition)
            condition->reset();
    }
}

bool CRepeatConditionSwitched::step()
{
    if (!hasConditions())
        return false;
    m_selector->step();
    if (m_selector->isFulfilled())
        m_whenTrue->step();
    else
        m_whenFalse->step();
    return true;
}

} // namespace USP
