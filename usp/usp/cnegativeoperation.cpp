/*
 * Negates child 0; without a value there, out stays untouched.
 */
#include "usp/usp/cnegativeoperation.h"

namespace USP {

bool CNegativeOperation::getValue(double& out)
{
    double value = 0.0;
    if (!getOperandValue(0, value))
        return false;
    out = -value;
    return true;
}

} // namespace USP
