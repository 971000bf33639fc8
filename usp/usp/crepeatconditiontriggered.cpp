#include "usp/usp/crepeatconditiontriggered.h"

namespace USP {

CRepeatConditionTriggered::CRepeatConditionTriggered(RcOperandPtr trigger, std::string name)
    : IRepeatCondition(std::move(name))
    , mTrigger(std::move(trigger))
{
}

bool CRepeatConditionTriggered::isFulfilled()
{
    bool value = false;
    return mTrigger.readBool(value) && value;
}

void CRepeatConditionTriggered::reset() { mTrigger.writeTempBool(false); }

} // namespace USP
