#include "io/pfe/cexpressionfactory.h"

#include "io/pfe/cattribute.h"
#include "io/pfe/cbasicexpressions.h"
#include "io/pfe/pfetrace.h"

#include <cstring>
#include <string>

namespace PFE {

namespace {

using TCreator = SERI::IComplexType* (*)();

template <class T>
SERI::IComplexType* make()
{
    return new T();
}

struct CEntry {
    const char* name;
    // None for the classes of the emulated devices still to come.
    TCreator creator;
};

constexpr CEntry kTable[CExpressionFactory::kClassCount] = {
    {"ExpressionReference", nullptr},
    {"BinaryOutputItem", nullptr},
    {"BinaryInputItem", nullptr},
    {"FloatingOutputItem", nullptr},
    {"FloatingInputItem", nullptr},
    {"RoundOutputItem", nullptr},
    {"RoundInputItem", nullptr},
    {"DigitalInputPoint", nullptr},
    {"DigitalInputPointWithAutoDelete", nullptr},
    {"DigitalOutputPoint", nullptr},
    {"AnalogInputPoint", nullptr},
    {"AnalogOutputPoint", nullptr},
    {"FloatingToDigitalConversion", nullptr},
    {"DigitalToFloatingConversion", nullptr},
    {"ConstantExpression", nullptr},
    {"Addition", &make<CAddition>},
    {"AEqualBComparsion", &make<CAEqualBComparsion>},
    {"AGreaterThanBComparsion", &make<CAGreaterThanBComparsion>},
    {"ALessThanBComparsion", &make<CALessThanBComparsion>},
    {"Condition", nullptr},
    {"Conjunction", nullptr},
    {"DFlipflop", nullptr},
    {"Disjunction", nullptr},
    {"Division", nullptr},
    {"MachinePositionInputPoint", nullptr},
    {"Monoflop", nullptr},
    {"Multiplication", nullptr},
    {"Negation", nullptr},
    {"Rotor", nullptr},
    {"Substraction", &make<CSubstraction>},
    {"Attribute", &make<CAttribute>},
    {"FloatingToABSignalConversion", nullptr},
    {"StepperOutputPoint", nullptr},
    {"Derivation", nullptr},
    {"EmbroideryModuleANSOutputPoint", nullptr},
    {"EmbroideryModuleNGOutputPoint", nullptr},
    {"VsrOutputPoint", nullptr},
    {"Clutch", nullptr},
    {"Sinus", nullptr},
    {"ClonedIOPoint", nullptr},
    {"Maximum", nullptr},
    {"Minimum", nullptr},
    {"NgAtmelOutputPoint", nullptr},
    {"DigitalInputPointThreadPreload", nullptr},
    {"Random", nullptr},
    {"ApparatusUartPoint", nullptr},
};

const CEntry* find(const char* className)
{
    if (className == nullptr)
        return nullptr;
    for (const CEntry& entry : kTable)
        if (std::strcmp(entry.name, className) == 0)
            return &entry;
    return nullptr;
}

} // namespace

CExpressionFactory& CExpressionFactory::getInstance()
{
    static CExpressionFactory instance;
    return instance;
}

SERI::IComplexType* CExpressionFactory::create(const char* className)
{
    const CEntry* entry = find(className);
    if (entry == nullptr) {
        traceText(TCSI::eTraceError,
                  "unknown expression class '" + std::string(className != nullptr ? className : "") + "'");
        return nullptr;
    }
    if (entry->creator == nullptr) {
        traceText(TCSI::eTraceError, "expression class '" + std::string(entry->name)
                                         + "' is not available in this simulator yet");
        return nullptr;
    }
    return entry->creator();
}

const std::array<const char*, CExpressionFactory::kClassCount>& CExpressionFactory::getClassNames()
{
    static const std::array<const char*, kClassCount> names = [] {
        std::array<const char*, kClassCount> out{};
        for (std::size_t i = 0; i < kClassCount; ++i)
            out[i] = kTable[i].name;
        return out;
    }();
    return names;
}

bool CExpressionFactory::isAvailable(const char* className)
{
    const CEntry* entry = find(className);
    return entry != nullptr && entry->creator != nullptr;
}

} // namespace PFE
