#pragma once

#include "usp/usp/cconditionlink.h"
#include "usp/usp/irepeatcondition.h"

namespace USP {

// Compares a measured value (a control link) with a target: with a
// direction of 0 or more it holds while target - current is at most the
// tolerance, with a negative direction (or one that is no number) while it
// is at least -tolerance. Direction and target may be any operands.
class CRepeatConditionCompared : public IRepeatCondition {
public:
    CRepeatConditionCompared(
        RcOperandPtr current, RcOperandPtr target, RcOperandPtr direction, std::string name, double tolerance);

    bool getFlag() const override { return mFlag; }
    bool isFulfilled() override { return isFulfilledAfter(0.0); }
    // The test with the difference increased by extra.
    bool isFulfilledAfter(double extra) override;
    // Clears the flag.
    void reset() override { mFlag = false; }
    void setFlag(bool value) override { mFlag = value; }
    void trace() override {}
    bool step() override { return false; }

private:
    bool mFlag = false;
    CConditionLink mCurrent;
    RcOperandPtr mDirection;
    RcOperandPtr mTarget;
    double mTolerance;
};

} // namespace USP
