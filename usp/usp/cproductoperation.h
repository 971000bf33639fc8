#pragma once

#include "usp/usp/carithmeticoperation.h"

namespace USP {

// Child 0 x child 1.
class CProductOperation : public TArithmeticOperation<CProductOperation, eProduct> {
public:
    static constexpr const char* kDescription = "returns the value of ( OPERAND 1 * OPERAND 2 )";

    CProductOperation() = default;
    // The operands become children 0 and 1 only when both are given.
    CProductOperation(RcOperandPtr first, RcOperandPtr second) { adoptAll({ first, second }); }

    bool getValue(double& out) override;
};

} // namespace USP
