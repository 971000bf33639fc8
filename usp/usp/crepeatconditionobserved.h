#pragma once

#include "usp/usp/ioperand.h"
#include "usp/usp/irepeatcondition.h"

namespace USP {

// Holds while an observed operand (of any type) gives a value above 0.
class CRepeatConditionObserved : public IRepeatCondition {
public:
    CRepeatConditionObserved(RcOperandPtr observed, std::string name);

    bool isFulfilled() override;
    void reset() override {}
    void trace() override {}
    bool step() override { return false; }

private:
    RcOperandPtr mObserved;
};

} // namespace USP
