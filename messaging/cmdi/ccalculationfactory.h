#pragma once

#include "messaging/cmdi/ccmdsession.h"

#include <map>
#include <memory>
#include <string>

namespace CMDI {

// The binary operators of the calculating and comparing commands: one
// stateless object per symbol, shared by every command and thread.
class CCalculationFactory {
public:
    class ICalculation {
    public:
        explicit ICalculation(const char* symbol)
            : mSymbol(symbol)
        {
        }
        virtual ~ICalculation() = default;
        // False only for the unknown operator. Comparisons and logical
        // operators give 1 or 0; "integer" operands are truncated toward zero
        // to 32 bits (clamped at the ends of the range).
        virtual bool calculate(double first, double second, double& result) const = 0;
        const char* getSymbol() const { return mSymbol; }

    private:
        const char* mSymbol;
    };

    class CAddition;
    class CSubtraction;
    class CMultiplication;
    class CDivision;
    class CModulo;
    class CConjunction;
    class CDisjunction;
    class CExclusiveDisjunction;
    class CEqual;
    class CUnEqual;
    class CGreater;
    class CGreaterEqual;
    class CSmaller;
    class CSmallerEqual;
    class CTakeGreater;
    class CTakeSmaller;
    class CNAND;
    class CNOR;
    class CUnknownCalculation;

    // The operator whose symbol is exactly the text, or the unknown one.
    static const ICalculation& createCalculation(const std::string& symbol);

    // The operand: the variable of that name when the context has one, else
    // the text read as a decimal number ("%lf": leading blanks, sign, digits,
    // point, exponent; the rest ignored). False when neither gives a value.
    static bool resolveOperand(const CCmdSession::CVariableContext* variables, const std::string& text, double& value);

    static bool parseNumber(const std::string& text, double& value);

private:
    CCalculationFactory();
    static const CCalculationFactory& getInstance();

    std::unique_ptr<ICalculation> mUnknown;
    std::map<std::string, std::unique_ptr<ICalculation>> mCalculations;
};

} // namespace CMDI
