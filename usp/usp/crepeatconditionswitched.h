#pragma once

#include "usp/usp/ioperand.h"
#include "usp/usp/irepeatcondition.h"

namespace USP {

// Chooses one of two conditions by a selector condition.
class CRepeatConditionSwitched : public IRepeatCondition {
public:
    // The two operands take no part; their references go at once.
    CRepeatConditionSwitched(RcRepeatConditionPtr selector, RcRepeatConditionPtr whenTrue,
        RcRepeatConditionPtr whenFalse, RcOperandPtr first, RcOperandPtr second, std::string name);

    // With all three conditions: whenTrue's answer when the selector holds,
    // else whenFalse's.
    bool isFulfilled() override;
    // whenTrue, whenFalse and the selector, each that is there.
    void reset() override;
    void trace() override {}
    // Steps the selector, then the condition it now chooses; true whatever
    // they answered, false only when a condition is missing.
    bool step() override;

private:
    bool hasConditions() const { return mWhenFalse && mSelector && mWhenTrue; }

    RcRepeatConditionPtr mWhenFalse;
    RcRepeatConditionPtr mSelector;
    RcRepeatConditionPtr mWhenTrue;
};

} // namespace USP
