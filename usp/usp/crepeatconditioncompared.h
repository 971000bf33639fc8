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
    CRepeatConditionCompared(RcOperandPtr current, RcOperandPtr target, RcOperandPtr direction, std::string name,
                             double tolerance);

    bool getFlag() const override { return m_flag; }
    bool isFulfilled() override { return isFulfilledAfter(0.0); }
    // The test with the difference increased by extra.
    bool isFulfilledAfter(double extra) override;
    // Clears the flag.
    void reset() override { m_flag = false; }
    void setFlag(bool value) override { m_flag = value; }
    void trace() override {}
    bool step() override { return false; }

private:
    bool m_flag = false;
    CConditionLink m_current;
    RcOperandPtr m_direction;
    RcOperandPtr m_target;
    double m_tolerance;
};

} // namespace USP
