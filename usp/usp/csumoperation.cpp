/*
 * Adds both operands, and leaves out untouched when getTwoValues reports failure.
 */
#include "usp/usp/csumoperation.h"

namespace USP {

bool CSumOperation::getValue(double& out)
{
    double first = 0.0;
    double second = 0.0;
    if (!getTwoValues(first, second))
        return false;
    out = first + second;
    return true;
}

} // namespace USP
