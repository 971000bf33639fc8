#pragma once

#include "io/pfe/cexpression.h"

namespace PFE {

// Follows its one operand "Value".
class COutputExpression : public CExpression {
public:
    void resolveOperands() override { mValueOperand = useOperand("Value"); }
    double calculate() override { return mValueOperand != nullptr ? mValueOperand->getValue() : 0.0; }

protected:
    CExpression* mValueOperand = nullptr;
};

} // namespace PFE
