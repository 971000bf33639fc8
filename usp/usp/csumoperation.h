/*
 * Plugs addition into the shared arithmetic template; the class brings its own description and
 * evaluation.
 */
#pragma once

#include "usp/usp/carithmeticoperation.h"

namespace USP {

// Child 0 + child 1.
class CSumOperation : public TArithmeticOperation<CSumOperation, eSum> {
public:
    static constexpr const char* kDescription = "returns the value of ( OPERAND 1 + OPERAND 2 )";

    bool getValue(double& out) override;
};

} // namespace USP
