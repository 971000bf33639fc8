#pragma once

#include "usp/usp/carithmeticoperation.h"

namespace USP {

// Child 1 when child 0 is above 0.0, else child 2 (also for a value that
// is no number); all three are evaluated first.
class CConditionalOperation : public TArithmeticOperation<CConditionalOperation, eConditional> {
public:
    static constexpr const char* kDescription
        = "returns the value of OPERAND 2, if OPERAND 1 is true, otherwise returns the value of OPERAND 3";

    CConditionalOperation() = default;
    // Condition, value if true, value if false: the children only when all
    // three are given.
    CConditionalOperation(RcOperandPtr condition, RcOperandPtr whenTrue, RcOperandPtr whenFalse)
    {
        adoptAll({ condition, whenTrue, whenFalse });
    }

    bool getValue(double& out) override;
};

} // namespace USP
