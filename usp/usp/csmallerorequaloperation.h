/*
 * Plugs a numeric comparison into the shared arithmetic template, which takes the class itself and
 * its operation constant as arguments.
 */
#pragma once

#include "usp/usp/carithmeticoperation.h"

namespace USP {

// 1.0 when child 0 <= child 1, else 0.0.
class CSmallerOrEqualOperation : public TArithmeticOperation<CSmallerOrEqualOperation, eSmallerOrEqual> {
public:
    static constexpr const char* kDescription = "returns true, if OPERAND 1 is smaller than or equal to OPERAND 2";

    bool getValue(double& out) override;
};

} // namespace USP
