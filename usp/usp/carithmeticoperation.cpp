#include "usp/usp/carithmeticoperation.h"

namespace USP {

bool CArithmeticOperation::acceptsOperandType(std::int32_t type) const
{
    return type >= 1 && type <= 25 && type != eLinking && type != eReferencing;
}

bool CArithmeticOperation::isComplete()
{
    if (children().size() != getOperandCount())
        return false;
    for (const RcOperandPtr& child : children()) {
        if (!child || !child->isComplete())
            return false;
    }
    return true;
}

} // namespace USP
