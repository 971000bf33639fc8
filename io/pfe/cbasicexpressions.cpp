#include "io/pfe/cbasicexpressions.h"

namespace PFE {

bool CComparsion::read(double& a, double& b)
{
    if (mAValue == nullptr || mBValue == nullptr)
        return false;
    a = mAValue->getValue();
    b = mBValue->getValue();
    return true;
}

void CAddition::resolveOperands()
{
    mSummandA = useOperand("SummandA");
    mSummandB = useOperand("SummandB");
}

double CAddition::calculate()
{
    if (mSummandA == nullptr || mSummandB == nullptr)
        return 0.0;
    const double b = mSummandB->getValue();
    return mSummandA->getValue() + b;
}

void CSubstraction::resolveOperands()
{
    mMinuend = useOperand("Minuend");
    mSubtrahend = useOperand("Subtrahend");
}

double CSubstraction::calculate()
{
    if (mMinuend == nullptr || mSubtrahend == nullptr)
        return 0.0;
    const double minuend = mMinuend->getValue();
    return minuend - mSubtrahend->getValue();
}

double CAEqualBComparsion::calculate()
{
    double a = 0.0;
    double b = 0.0;
    return read(a, b) && isEqual(a, b) ? 1.0 : 0.0;
}

double CAGreaterThanBComparsion::calculate()
{
    double a = 0.0;
    double b = 0.0;
    return read(a, b) && a > b ? 1.0 : 0.0;
}

double CALessThanBComparsion::calculate()
{
    double a = 0.0;
    double b = 0.0;
    return read(a, b) && a < b ? 1.0 : 0.0;
}

} // namespace PFE
