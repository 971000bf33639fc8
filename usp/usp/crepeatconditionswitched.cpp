#include "usp/usp/crepeatconditionswitched.h"

namespace USP {

CRepeatConditionSwitched::CRepeatConditionSwitched(RcRepeatConditionPtr selector, RcRepeatConditionPtr whenTrue,
    RcRepeatConditionPtr whenFalse, RcOperandPtr, RcOperandPtr, std::string name)
    : IRepeatCondition(std::move(name))
    , mWhenFalse(std::move(whenFalse))
    , mSelector(std::move(selector))
    , mWhenTrue(std::move(whenTrue))
{
}

bool CRepeatConditionSwitched::isFulfilled()
{
    if (!hasConditions())
        return false;
    return mSelector->isFulfilled() ? mWhenTrue->isFulfilled() : mWhenFalse->isFulfilled();
}

void CRepeatConditionSwitched::reset()
{
    for (const RcRepeatConditionPtr& condition : { mWhenTrue, mWhenFalse, mSelector }) {
        if (condition)
            condition->reset();
    }
}

bool CRepeatConditionSwitched::step()
{
    if (!hasConditions())
        return false;
    mSelector->step();
    if (mSelector->isFulfilled())
        mWhenTrue->step();
    else
        mWhenFalse->step();
    return true;
}

} // namespace USP
