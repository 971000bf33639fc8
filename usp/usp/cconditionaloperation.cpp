/*
 * Evaluates the children in order, stops at the first one without a value and then leaves out
 * untouched; otherwise the condition picks the result.
 */
#include "usp/usp/cconditionaloperation.h"

namespace USP {

bool CConditionalOperation::getValue(double& out)
{
    double condition = 0.0;
    double whenTrue = 0.0;
    double whenFalse = 0.0;
    const bool complete
        = getOperandValue(0, condition) && getOperandValue(1, whenTrue) && getOperandValue(2, whenFalse);
    if (!complete)
        return false;
    out = condition > 0.0 ? whenTrue : whenFalse;
    return true;
}

} // namespace USP
