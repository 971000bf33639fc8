#pragma once

#include "io/pfe/cbasicexpressions.h"

#include <string>

namespace PFE {

// A value is false only when it equals 0.0 (NaN is true).
inline bool isTrue(double value) { return !(value == 0.0); }

// Condition true: TrueValue, else FalseValue; only the chosen one is read.
class CCondition : public CExpression {
public:
    const char* getClassName() const override { return "Condition"; }
    void resolveOperands() override;
    double calculate() override;

private:
    CExpression* mCondition = nullptr;
    CExpression* mTrueValue = nullptr;
    CExpression* mFalseValue = nullptr;
};

// InputA false: 0 without reading InputB; else InputB decides.
class CConjunction : public CJunction {
public:
    const char* getClassName() const override { return "Conjunction"; }
    double calculate() override;
};

// InputA true: 1 without reading InputB; else InputB decides.
class CDisjunction : public CJunction {
public:
    const char* getClassName() const override { return "Disjunction"; }
    double calculate() override;
};

// InputA > InputB ? InputA : InputB (NaN in either gives InputB).
class CMaximum : public CJunction {
public:
    const char* getClassName() const override { return "Maximum"; }
    double calculate() override;
};

// InputA < InputB ? InputA : InputB (NaN in either gives InputB).
class CMinimum : public CJunction {
public:
    const char* getClassName() const override { return "Minimum"; }
    double calculate() override;
};

// The attribute "Value", read once.
class CConstantExpression : public CExpression {
public:
    const char* getClassName() const override { return "ConstantExpression"; }
    void resolveOperands() override;
    double calculate() override { return mValue; }

private:
    double mValue = 0.0;
};

// Two operands of the roles given, read first then second.
class CBinaryOperation : public CExpression {
protected:
    void resolve(const char* first, const char* second);
    // False when an operand is missing (an invalid network).
    bool read(double& a, double& b) const;

    CExpression* mFirst = nullptr;
    CExpression* mSecond = nullptr;
};

// Dividend / Divisor (IEEE result for a zero divisor).
class CDivision : public CBinaryOperation {
public:
    const char* getClassName() const override { return "Division"; }
    void resolveOperands() override { resolve("Dividend", "Divisor"); }
    double calculate() override;
};

// Encoder counts to a revolution fraction: DigitalValue / Denominator.
class CDigitalToFloatingConversion : public CBinaryOperation {
public:
    const char* getClassName() const override { return "DigitalToFloatingConversion"; }
    void resolveOperands() override { resolve("DigitalValue", "Denominator"); }
    double calculate() override;
};

// A revolution fraction to encoder counts in [0, Denominator).
class CFloatingToDigitalConversion : public CBinaryOperation {
public:
    const char* getClassName() const override { return "FloatingToDigitalConversion"; }
    void resolveOperands() override { resolve("FloatingValue", "Denominator"); }
    double calculate() override;
};

// The two quadrature signals of an encoder: the counts modulo 4.
class CFloatingToABSignalConversion : public CBinaryOperation {
public:
    const char* getClassName() const override { return "FloatingToABSignalConversion"; }
    void resolveOperands() override { resolve("FloatingValue", "Denominator"); }
    double calculate() override;
};

// FactorA × FactorB; FactorB is read first.
class CMultiplication : public CBinaryOperation {
public:
    const char* getClassName() const override { return "Multiplication"; }
    void resolveOperands() override { resolve("FactorA", "FactorB"); }
    double calculate() override;
};

// One operand "Input".
class CUnaryOperation : public CExpression {
public:
    void resolveOperands() override { mInput = useOperand("Input"); }

protected:
    double input() const { return mInput != nullptr ? mInput->getValue() : 0.0; }

    CExpression* mInput = nullptr;
};

// 1 when Input is exactly 0.0, else 0.
class CNegation : public CUnaryOperation {
public:
    const char* getClassName() const override { return "Negation"; }
    double calculate() override { return input() == 0.0 ? 1.0 : 0.0; }
};

// 0.5 × sin(2π × Input): a revolution fraction as a half-amplitude wave.
class CSinus : public CUnaryOperation {
public:
    const char* getClassName() const override { return "Sinus"; }
    double calculate() override;
};

// The top-level expression named by "ReferencedExpression".
class CExpressionReference : public CExpression {
public:
    const char* getClassName() const override { return "ExpressionReference"; }
    void resolveOperands() override;
    double calculate() override { return mReferenced != nullptr ? mReferenced->getValue() : 0.0; }

    const std::string& getReferencedName() const { return mReferencedName; }

private:
    std::string mReferencedName;
    CExpression* mReferenced = nullptr;
};

} // namespace PFE
