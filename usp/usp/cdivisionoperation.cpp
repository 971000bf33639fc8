/*
 * Divides first by second; a missing value or near-zero divisor returns false and leaves out
 * untouched.
 */
#include "usp/usp/cdivisionoperation.h"

#include <cmath>

namespace USP {

bool CDivisionOperation::getValue(double& out)
{
    double first = 0.0;
    double second = 0.0;
    if (!getTwoValues(first, second) || std::fabs(second) < kZeroTolerance)
        return false;
    out = first / second;
    return true;
}

} // namespace USP
