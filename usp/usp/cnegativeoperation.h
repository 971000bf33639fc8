#pragma once

#include "usp/usp/carithmeticoperation.h"

namespace USP {

// Child 0 with its sign flipped (0 gives -0).
class CNegativeOperation : public TArithmeticOperation<CNegativeOperation, eNegative> {
public:
    static constexpr const char* kDescription = "returns the negative value of OPERAND 1";

    bool getValue(double& out) override;
};

} // namespace USP
