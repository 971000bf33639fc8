#pragma once

#include "io/pfe/cexpression.h"

namespace PFE {

// Two operands "InputA" and "InputB" for the logic classes.
class CJunction : public CExpression {
public:
    void resolveOperands() override
    {
        mInputA = useOperand("InputA");
        mInputB = useOperand("InputB");
    }

protected:
    CExpression* mInputA = nullptr;
    CExpression* mInputB = nullptr;
};

// Two operands "AValue" and "BValue" for the comparisons.
class CComparsion : public CExpression {
public:
    void resolveOperands() override
    {
        mAValue = useOperand("AValue");
        mBValue = useOperand("BValue");
    }

protected:
    // False when an operand is missing (an invalid network).
    bool read(double& a, double& b);

    CExpression* mAValue = nullptr;
    CExpression* mBValue = nullptr;
};

// SummandA + SummandB; SummandB is read first.
class CAddition : public CExpression {
public:
    const char* getClassName() const override { return "Addition"; }
    void resolveOperands() override;
    double calculate() override;

private:
    CExpression* mSummandA = nullptr;
    CExpression* mSummandB = nullptr;
};

// Minuend - Subtrahend; Minuend is read first.
class CSubstraction : public CExpression {
public:
    const char* getClassName() const override { return "Substraction"; }
    void resolveOperands() override;
    double calculate() override;

private:
    CExpression* mMinuend = nullptr;
    CExpression* mSubtrahend = nullptr;
};

// 1.0 when the values are closer than 1e-13, else 0.0.
class CAEqualBComparsion : public CComparsion {
public:
    const char* getClassName() const override { return "AEqualBComparsion"; }
    double calculate() override;
};

// 1.0 when AValue > BValue (never for NaN), else 0.0.
class CAGreaterThanBComparsion : public CComparsion {
public:
    const char* getClassName() const override { return "AGreaterThanBComparsion"; }
    double calculate() override;
};

// 1.0 when AValue < BValue (never for NaN), else 0.0.
class CALessThanBComparsion : public CComparsion {
public:
    const char* getClassName() const override { return "ALessThanBComparsion"; }
    double calculate() override;
};

} // namespace PFE
