#include "messaging/cmdi/ccalculationfactory.h"

#include "messaging/cmdi/cvariabletoattributestreamer.h"

#include <cstdint>
#include <cstdio>
#include <limits>

namespace CMDI {

namespace {

    std::int32_t integer(double value) { return CVariableToAttributeStreamer::toInt32(value); }

    double truth(bool value) { return value ? 1.0 : 0.0; }

} // namespace

#define ZEL_CALCULATION(Cls, symbol, expression)                                                                       \
    class CCalculationFactory::Cls : public CCalculationFactory::ICalculation {                                        \
    public:                                                                                                            \
        Cls()                                                                                                          \
            : ICalculation(symbol)                                                                                     \
        {                                                                                                              \
        }                                                                                                              \
        bool calculate(double a, double b, double& result) const override                                              \
        {                                                                                                              \
            result = (expression);                                                                                     \
            return true;                                                                                               \
        }                                                                                                              \
    };

ZEL_CALCULATION(CAddition, "+", a + b)
ZEL_CALCULATION(CSubtraction, "-", a - b)
ZEL_CALCULATION(CMultiplication, "*", a* b)
ZEL_CALCULATION(CDivision, "/", a / b)
ZEL_CALCULATION(CConjunction, "&", static_cast<double>(integer(a) & integer(b)))
ZEL_CALCULATION(CDisjunction, "|", static_cast<double>(integer(a) | integer(b)))
ZEL_CALCULATION(CExclusiveDisjunction, "^", static_cast<double>(integer(a) ^ integer(b)))
ZEL_CALCULATION(CEqual, "==", truth(a == b))
ZEL_CALCULATION(CUnEqual, "!=", truth(a != b))
ZEL_CALCULATION(CGreater, ">", truth(a > b))
ZEL_CALCULATION(CGreaterEqual, ">=", truth(a >= b))
ZEL_CALCULATION(CSmaller, "<", truth(a < b))
ZEL_CALCULATION(CSmallerEqual, "<=", truth(a <= b))
ZEL_CALCULATION(CTakeGreater, "=>", a > b ? a : b)
ZEL_CALCULATION(CTakeSmaller, "=<", a < b ? a : b)
ZEL_CALCULATION(CNAND, "!&", truth((integer(a) & integer(b)) == 0))
ZEL_CALCULATION(CNOR, "!|", truth((integer(a) | integer(b)) == 0))

#undef ZEL_CALCULATION

// The remainder with the sign of the dividend. A divisor of 0 gives 0, and so
// does the one quotient that overflows (the lowest value by -1), where the
// machine's division would trap.
class CCalculationFactory::CModulo : public CCalculationFactory::ICalculation {
public:
    CModulo()
        : ICalculation("%")
    {
    }
    bool calculate(double a, double b, double& result) const override
    {
        const std::int32_t dividend = integer(a);
        const std::int32_t divisor = integer(b);
        if (divisor == 0 || divisor == -1)
            result = 0.0;
        else
            result = static_cast<double>(dividend % divisor);
        return true;
    }
};

class CCalculationFactory::CUnknownCalculation : public CCalculationFactory::ICalculation {
public:
    CUnknownCalculation()
        : ICalculation("")
    {
    }
    bool calculate(double, double, double&) const override { return false; }
};

CCalculationFactory::CCalculationFactory()
    : mUnknown(std::make_unique<CUnknownCalculation>())
{
    auto add = [this](ICalculation* calculation) {
        mCalculations.emplace(calculation->getSymbol(), std::unique_ptr<ICalculation>(calculation));
    };
    add(new CAddition());
    add(new CSubtraction());
    add(new CMultiplication());
    add(new CDivision());
    add(new CModulo());
    add(new CConjunction());
    add(new CDisjunction());
    add(new CExclusiveDisjunction());
    add(new CEqual());
    add(new CUnEqual());
    add(new CGreater());
    add(new CGreaterEqual());
    add(new CSmaller());
    add(new CSmallerEqual());
    add(new CTakeGreater());
    add(new CTakeSmaller());
    add(new CNAND());
    add(new CNOR());
}

const CCalculationFactory& CCalculationFactory::getInstance()
{
    // Built once, also when two threads ask first at the same time.
    static const CCalculationFactory* instance = new CCalculationFactory();
    return *instance;
}

const CCalculationFactory::ICalculation& CCalculationFactory::createCalculation(const std::string& symbol)
{
    const CCalculationFactory& table = getInstance();
    const auto found = table.mCalculations.find(symbol);
    return found != table.mCalculations.end() ? *found->second : *table.mUnknown;
}

bool CCalculationFactory::parseNumber(const std::string& text, double& value)
{
    double number = 0.0;
    if (text.empty() || std::sscanf(text.c_str(), "%lf", &number) != 1)
        return false;
    value = number;
    return true;
}

bool CCalculationFactory::resolveOperand(
    const CCmdSession::CVariableContext* variables, const std::string& text, double& value)
{
    if (variables != nullptr && variables->getVariable(text, value))
        return true;
    return parseNumber(text, value);
}

} // namespace CMDI
