#include "usp/usp/crepeatconditiontriggered.h"

namespace USP {

CRepeatConditionTriggered::CRepeatConditionTriggered(RcOperandPtr trigger, std::string name)
    : IRepeatCondition(std::move(name)), m_trigger(std::move(trigger))
{
}

bool CRepeatConditionTriggered::isFulfilled()
{
    bool value = false;
    return m_trigger.readBool(value) && value;
}

void CRepeatConditionTriggered::reset()
{
    m_trigger.writeTempBool(false);
}

} // namespace USP
