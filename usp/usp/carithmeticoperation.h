#pragma once

#include "usp/usp/ioperand.h"

#include <cstdint>

namespace USP {

// The base of the operations that combine children (type codes 15 to 25).
class CArithmeticOperation : public IOperand {
public:
    // Any operand of a code from 1 to 25 except linking (4) and referencing
    // (7).
    bool acceptsOperandType(std::int32_t type) const override;
    // As many children as the operation takes, each complete (asked in order
    // up to the first that is not).
    bool isComplete() override;
};

} // namespace USP
