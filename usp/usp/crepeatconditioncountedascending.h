#pragma once

#include "usp/usp/cconditionlink.h"
#include "usp/usp/irepeatcondition.h"

namespace USP {

// Counts a counter up from its minimum to a count. Both members are control
// links.
class CRepeatConditionCountedAscending : public IRepeatCondition {
public:
    CRepeatConditionCountedAscending(RcOperandPtr counter, RcOperandPtr count, std::string name);

    // Both values are there, the count is at least 1 and the counter has
    // reached it.
    bool isFulfilled() override;
    // The counter becomes its parameter's minimum (0 without one).
    void reset() override;
    void trace() override {}
    // A fulfilled condition starts again, any other counts one up; true.
    bool step() override;

private:
    bool hasLinks() const { return mCounter && mCount; }

    CConditionLink mCounter;
    CConditionLink mCount;
};

} // namespace USP
