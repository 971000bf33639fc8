#pragma once

#include "usp/usp/carithmeticoperation.h"

namespace USP {

// Child 0 / child 1; no value for a divisor whose magnitude is below
// 1e-13.
class CDivisionOperation : public TArithmeticOperation<CDivisionOperation, eDivision> {
public:
    static constexpr const char* kDescription = "returns the value of ( OPERAND 1 / OPERAND 2 )";
    static constexpr double kZeroTolerance = 1e-13;

    bool getValue(double& out) override;
};

} // namespace USP
