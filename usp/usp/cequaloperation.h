#pragma once

#include "usp/usp/carithmeticoperation.h"

namespace USP {

// 1.0 when child 0 and child 1 differ by less than 1e-13, else 0.0.
class CEqualOperation : public TArithmeticOperation<CEqualOperation, eEqual> {
public:
    static constexpr const char* kDescription = "returns true, if the values of OPERAND 1 and OPERAND 2 are the same";
    static constexpr double kEqualTolerance = 1e-13;

    CEqualOperation() = default;
    // The operands become children 0 and 1 only when both are given.
    CEqualOperation(RcOperandPtr first, RcOperandPtr second) { adoptAll({ first, second }); }

    bool getValue(double& out) override;
};

} // namespace USP
