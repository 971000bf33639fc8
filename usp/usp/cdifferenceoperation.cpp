/*
 * Gives first minus second, and leaves out untouched when either value is missing.
 */
#include "usp/usp/cdifferenceoperation.h"

namespace USP {

bool CDifferenceOperation::getValue(double& out)
{
    double first = 0.0;
    double second = 0.0;
    if (!getTwoValues(first, second))
        return false;
    out = first - second;
    return true;
}

} // namespace USP
