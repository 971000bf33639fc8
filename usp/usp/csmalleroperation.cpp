/*
 * Answers 1.0 for strictly smaller, else 0.0; a failed operand read leaves out untouched.
 */
#include "usp/usp/csmalleroperation.h"

namespace USP {

bool CSmallerOperation::getValue(double& out)
{
    double first = 0.0;
    double second = 0.0;
    if (!getTwoValues(first, second))
        return false;
    out = (first < second) ? 1.0 : 0.0;
    return true;
}

} // namespace USP
