/*
 * Turns the class names found in a stored expression network into new objects, using one fixed
 * table that pairs each name with a creator function. CExpression and CExpressionNamespace hand
 * this factory to the maps they describe, so the table decides which classes a network file may
 * contain. create and isAvailable share the same lookup, and getClassNames exposes the table's
 * names in their order. The factory keeps no state between calls; what it creates belongs to the
 * caller.
 */
#include "io/pfe/cexpressionfactory.h"

#include "io/pfe/cattribute.h"
#include "io/pfe/canaloginputpoint.h"
#include "io/pfe/capparatusuartpoint.h"
#include "io/pfe/canalogoutputpoint.h"
#include "io/pfe/cbasicexpressions.h"
#include "io/pfe/cclonediopoint.h"
#include "io/pfe/cclutch.h"
#include "io/pfe/cdigitalinputpoint.h"
#include "io/pfe/cdigitalinputpointthreadpreload.h"
#include "io/pfe/cdigitaloutputpoint.h"
#include "io/pfe/cembroiderymoduleansoutputpoint.h"
#include "io/pfe/cembroiderymodulengoutputpoint.h"
#include "io/pfe/clogicexpressions.h"
#include "io/pfe/cmachinepositioninputpoint.h"
#include "io/pfe/cngatmeloutputpoint.h"
#include "io/pfe/cstepperoutputpoint.h"
#include "io/pfe/ctimedexpressions.h"
#include "io/pfe/ctypeditems.h"
#include "io/pfe/cvsroutputpoint.h"
#include "io/pfe/pfetrace.h"

#include <cstring>
#include <string>

namespace PFE {

namespace {

    using TCreator = SERI::IComplexType* (*)();

    // One instance per class gives the table a plain function pointer of a common type. The object
    // comes from new, and the expression maps that receive such objects release them with delete.
    template <class T> SERI::IComplexType* make() { return new T(); }

    // A name with a null creator is known but cannot be made, which create reports differently
    // from an unknown name.
    struct CEntry {
        const char* name;
        // None for the classes of the emulated devices still to come.
        TCreator creator;
    };

    // The names are matched against stored data, so their spelling, "Comparsion" and
    // "Substraction" included, has to stay as it is or existing networks no longer load. A new
    // class needs its entry here and kClassCount raised with it: too many entries do not compile,
    // while too few would leave a null name at the end for strcmp to read.
    constexpr CEntry kTable[CExpressionFactory::kClassCount] = {
        { "ExpressionReference", &make<CExpressionReference> },
        { "BinaryOutputItem", &make<CBinaryOutputItem> },
        { "BinaryInputItem", &make<CBinaryInputItem> },
        { "FloatingOutputItem", &make<CFloatingOutputItem> },
        { "FloatingInputItem", &make<CFloatingInputItem> },
        { "RoundOutputItem", &make<CRoundOutputItem> },
        { "RoundInputItem", &make<CRoundInputItem> },
        { "DigitalInputPoint", &make<CDigitalInputPoint> },
        { "DigitalInputPointWithAutoDelete", &make<CDigitalInputPointWithAutoDelete> },
        { "DigitalOutputPoint", &make<CDigitalOutputPoint> },
        { "AnalogInputPoint", &make<CAnalogInputPoint> },
        { "AnalogOutputPoint", &make<CAnalogOutputPoint> },
        { "FloatingToDigitalConversion", &make<CFloatingToDigitalConversion> },
        { "DigitalToFloatingConversion", &make<CDigitalToFloatingConversion> },
        { "ConstantExpression", &make<CConstantExpression> },
        { "Addition", &make<CAddition> },
        { "AEqualBComparsion", &make<CAEqualBComparsion> },
        { "AGreaterThanBComparsion", &make<CAGreaterThanBComparsion> },
        { "ALessThanBComparsion", &make<CALessThanBComparsion> },
        { "Condition", &make<CCondition> },
        { "Conjunction", &make<CConjunction> },
        { "DFlipflop", &make<CDFlipflop> },
        { "Disjunction", &make<CDisjunction> },
        { "Division", &make<CDivision> },
        { "MachinePositionInputPoint", &make<CMachinePositionInputPoint> },
        { "Monoflop", &make<CMonoflop> },
        { "Multiplication", &make<CMultiplication> },
        { "Negation", &make<CNegation> },
        { "Rotor", &make<CRotor> },
        { "Substraction", &make<CSubstraction> },
        { "Attribute", &make<CAttribute> },
        { "FloatingToABSignalConversion", &make<CFloatingToABSignalConversion> },
        { "StepperOutputPoint", &make<CStepperOutputPoint> },
        { "Derivation", &make<CDerivation> },
        { "EmbroideryModuleANSOutputPoint", &make<CEmbroideryModuleANSOutputPoint> },
        { "EmbroideryModuleNGOutputPoint", &make<CEmbroideryModuleNGOutputPoint> },
        { "VsrOutputPoint", &make<CVsrOutputPoint> },
        { "Clutch", &make<CClutch> },
        { "Sinus", &make<CSinus> },
        { "ClonedIOPoint", &make<CClonedIOPoint> },
        { "Maximum", &make<CMaximum> },
        { "Minimum", &make<CMinimum> },
        { "NgAtmelOutputPoint", &make<CNgAtmelOutputPoint> },
        { "DigitalInputPointThreadPreload", &make<CDigitalInputPointThreadPreload> },
        { "Random", &make<CRandom> },
        { "ApparatusUartPoint", &make<CApparatusUartPoint> },
    };

    const CEntry* find(const char* className)
    {
        // Checked here because strcmp must not be given a null pointer; both callers then treat
        // null like an unknown name.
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
    // Built on the first call; the language makes that initialisation happen once even when
    // several threads arrive together.
    static CExpressionFactory instance;
    return instance;
}

SERI::IComplexType* CExpressionFactory::create(const char* className)
{
    const CEntry* entry = find(className);
    if (entry == nullptr) {
        // A null name is shown as an empty one, since a std::string must not be built from a null
        // pointer.
        traceText(
            TCSI::eTraceError, "unknown expression class '" + std::string(className != nullptr ? className : "") + "'");
        return nullptr;
    }
    // Has to come before the call below, which would otherwise go through a null function pointer.
    if (entry->creator == nullptr) {
        traceText(TCSI::eTraceError,
            "expression class '" + std::string(entry->name) + "' is not available in this simulator yet");
        return nullptr;
    }
    return entry->creator();
}

const std::array<const char*, CExpressionFactory::kClassCount>& CExpressionFactory::getClassNames()
{
    // Copied from the table once, on the first call, so the two cannot differ: element 0 is
    // "ExpressionReference" and element 45 is "ApparatusUartPoint". The returned reference stays
    // valid until the process ends its statics.
    static const std::array<const char*, kClassCount> names = [] {
        std::array<const char*, kClassCount> out {};
        for (std::size_t i = 0; i < kClassCount; ++i)
            out[i] = kTable[i].name;
        return out;
    }();
    return names;
}

// Asks without creating anything and, unlike create, leaves no Error trace when the answer is no.
bool CExpressionFactory::isAvailable(const char* className)
{
    const CEntry* entry = find(className);
    return entry != nullptr && entry->creator != nullptr;
}

} // namespace PFE
