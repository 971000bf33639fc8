/*
 * Calculates logic and arithmetic nodes by pulling values from their operands on demand.
 * resolveOperands binds the operands by role name and has to run before calculate, which only
 * follows the stored pointers. A null operand makes the calculations here give 0 instead of being
 * dereferenced.
 */
#include "io/pfe/clogicexpressions.h"

#include "io/pfe/cattribute.h"

#include <cmath>
#include <numbers>

namespace PFE {

void CCondition::resolveOperands()
{
    mCondition = useOperand("Condition");
    mTrueValue = useOperand("TrueValue");
    mFalseValue = useOperand("FalseValue");
}

double CCondition::calculate()
{
    if (mCondition == nullptr)
        return 0.0;
    CExpression* chosen = isTrue(mCondition->getValue()) ? mTrueValue : mFalseValue;
    return chosen != nullptr ? chosen->getValue() : 0.0;
}

double CConjunction::calculate()
{
    if (mInputA == nullptr || mInputB == nullptr || !isTrue(mInputA->getValue()))
        return 0.0;
    return isTrue(mInputB->getValue()) ? 1.0 : 0.0;
}

double CDisjunction::calculate()
{
    // Both operands must be bound even though the second may not be read: with InputB missing the
    // result is 0, also for a true InputA.
    if (mInputA == nullptr || mInputB == nullptr)
        return 0.0;
    if (isTrue(mInputA->getValue()))
        return 1.0;
    return isTrue(mInputB->getValue()) ? 1.0 : 0.0;
}

double CMaximum::calculate()
{
    if (mInputA == nullptr || mInputB == nullptr)
        return 0.0;
    const double a = mInputA->getValue();
    const double b = mInputB->getValue();
    return a > b ? a : b;
}

double CMinimum::calculate()
{
    if (mInputA == nullptr || mInputB == nullptr)
        return 0.0;
    const double a = mInputA->getValue();
    const double b = mInputB->getValue();
    return a < b ? a : b;
}

void CConstantExpression::resolveOperands()
{
    if (const CAttribute* value = getAttribute("Value"))
        mValue = value->getFloat();
}

void CBinaryOperation::resolve(const char* first, const char* second)
{
    mFirst = useOperand(first);
    mSecond = useOperand(second);
}

// On false a and b are left untouched, so callers must not use them.
bool CBinaryOperation::read(double& a, double& b) const
{
    if (mFirst == nullptr || mSecond == nullptr)
        return false;
    a = mFirst->getValue();
    b = mSecond->getValue();
    return true;
}

double CDivision::calculate()
{
    double dividend = 0.0;
    double divisor = 0.0;
    return read(dividend, divisor) ? dividend / divisor : 0.0;
}

double CDigitalToFloatingConversion::calculate()
{
    double digital = 0.0;
    double denominator = 0.0;
    return read(digital, denominator) ? digital / denominator : 0.0;
}

double CFloatingToDigitalConversion::calculate()
{
    double floating = 0.0;
    double denominator = 0.0;
    // Whole revolutions drop out: with a denominator of 1000, 1.25 gives 1250 counts and then 250.
    return read(floating, denominator) ? std::fmod(std::floor(denominator * floating), denominator) : 0.0;
}

double CFloatingToABSignalConversion::calculate()
{
    double floating = 0.0;
    double denominator = 0.0;
    if (!read(floating, denominator))
        return 0.0;
    // With a denominator of 1000, 0.25 gives 250 counts, and 250 modulo 4 is 2. The inner modulo
    // restarts the count at each revolution, which matters when the denominator is not a multiple
    // of 4.
    return std::fmod(std::fmod(std::floor(denominator * floating), denominator), 4.0);
}

double CMultiplication::calculate()
{
    if (mFirst == nullptr || mSecond == nullptr)
        return 0.0;
    // A local of its own fixes the reading order; within one product C++ would leave it open.
    const double b = mSecond->getValue();
    return mFirst->getValue() * b;
}

// An input of 0.25 gives 0.5 and 0.75 gives -0.5.
double CSinus::calculate() { return 0.5 * std::sin(2.0 * std::numbers::pi * input()); }

void CExpressionReference::resolveOperands()
{
    if (const CAttribute* name = getAttribute("ReferencedExpression"))
        mReferencedName = name->getString();
    // Unknown and cloned names are reported by the lookup.
    mReferenced = useExpression(mReferencedName);
}

} // namespace PFE
