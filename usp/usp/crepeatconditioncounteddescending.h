#pragma once

#include "usp/usp/cconditionlink.h"
#include "usp/usp/irepeatcondition.h"

namespace USP {

// Counts a level's repeat remainder down from its repeat count. Both
// members are control links; the remainder is a state output.
class CRepeatConditionCountedDescending : public IRepeatCondition {
public:
    CRepeatConditionCountedDescending(RcOperandPtr remainder, RcOperandPtr count, std::string name);

    // A count of at least 1 and a remainder of 1.
    bool isFulfilled() override;
    // The remainder becomes the count.
    void reset() override;
    void trace() override {}
    // Counts the remainder down; at 1 it reloads the count when there is
    // one (true); with no count left it clears the remainder (false).
    bool step() override;

private:
    bool hasLinks() const { return mRemainder && mCount; }

    CConditionLink mRemainder;
    CConditionLink mCount;
};

} // namespace USP
