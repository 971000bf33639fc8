/*
 * Compares two operand values by their absolute difference; when getTwoValues fails, out stays
 * untouched. A NaN operand yields 0.0, since its comparison fails.
 */
#include "usp/usp/cequaloperation.h"

#include <cmath>

namespace USP {

bool CEqualOperation::getValue(double& out)
{
    double first = 0.0;
    double second = 0.0;
    if (!getTwoValues(first, second))
        return false;
    out = (std::fabs(first - second) < kEqualTolerance) ? 1.0 : 0.0;
    return true;
}

} // namespace USP
