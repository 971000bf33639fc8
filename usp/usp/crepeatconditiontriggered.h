#pragma once

#include "usp/usp/cconditionlink.h"
#include "usp/usp/irepeatcondition.h"

namespace USP {

// A one-shot trigger parameter (a control link): holds while it is true.
class CRepeatConditionTriggered : public IRepeatCondition {
public:
    CRepeatConditionTriggered(RcOperandPtr trigger, std::string name);

    // The trigger's value as a bool; false without a link, parameter or
    // value.
    bool isFulfilled() override;
    // The trigger becomes false.
    void reset() override;
    void trace() override {}
    bool step() override { return false; }

private:
    CConditionLink mTrigger;
};

} // namespace USP
