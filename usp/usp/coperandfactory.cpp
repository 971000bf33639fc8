/*
 * Turns a stored class name into a new object. Element pointers are made directly, while operands
 * go through a table that pairs each name with a maker function. An operand is given its factories
 * before it is handed out. When no operand can be made the result is null, and the report depends
 * on the cause and on whether a stored tree is being read.
 */
#include "usp/usp/coperandfactory.h"

#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/usptrace.h"
#include "usp/usp/cstoredtreescope.h"
#include "usp/usp/cbiggeroperation.h"
#include "usp/usp/cbiggerorequaloperation.h"
#include "usp/usp/cconditionaloperation.h"
#include "usp/usp/cconstantoperation.h"
#include "usp/usp/ccontrollink.h"
#include "usp/usp/cdifferenceoperation.h"
#include "usp/usp/cdivisionoperation.h"
#include "usp/usp/celementpointer.h"
#include "usp/usp/cequaloperation.h"
#include "usp/usp/cheightofoperation.h"
#include "usp/usp/cmachinecontrollink.h"
#include "usp/usp/cnegativeoperation.h"
#include "usp/usp/cproductoperation.h"
#include "usp/usp/cpropertyoperation.h"
#include "usp/usp/creferencingoperation.h"
#include "usp/usp/csmalleroperation.h"
#include "usp/usp/csmallerorequaloperation.h"
#include "usp/usp/csumoperation.h"
#include "usp/usp/cwidthofoperation.h"

#include <cstring>
#include <string>
#include <new>

namespace USP {

namespace {

    constexpr const char* kSource = "coperandfactory";
    // Passed to the assertion report as its line. The factory's test expects this number, so it
    // does not follow the position of the call.
    constexpr std::int32_t kUnknownLine = 170;

    // A failed allocation gives null instead of an exception, so create() can handle it together
    // with an unknown name.
    template <class T> IOperand* makeOperand() { return new (std::nothrow) T; }

    // One table row. The maker returns an IOperand, which is why CElementPointer cannot have a row
    // here and is handled apart in create().
    struct COperandClass {
        const char* name;
        IOperand* (*make)();
    };

    // In the order the names are compared.
    constexpr COperandClass kClasses[] = {
        { "ConstantOperation", &makeOperand<CConstantOperation> },
        { "ControlOperation", &makeOperand<CControlLink> },
        { "MachineControlOperation", &makeOperand<CMachineControlLink> },
        { "ReferencingOperation", &makeOperand<CReferencingOperation> },
        { "PropertyOperation", &makeOperand<CPropertyOperation> },
        { "HeightOfOperation", &makeOperand<CHeightOfOperation> },
        { "WidthOfOperation", &makeOperand<CWidthOfOperation> },
        { "SumOperation", &makeOperand<CSumOperation> },
        { "DifferenceOperation", &makeOperand<CDifferenceOperation> },
        { "ProductOperation", &makeOperand<CProductOperation> },
        { "DivisionOperation", &makeOperand<CDivisionOperation> },
        { "NegativeOperation", &makeOperand<CNegativeOperation> },
        { "ConditionalOperation", &makeOperand<CConditionalOperation> },
        { "BiggerOrEqualOperation", &makeOperand<CBiggerOrEqualOperation> },
        { "BiggerOperation", &makeOperand<CBiggerOperation> },
        { "EqualOperation", &makeOperand<CEqualOperation> },
        { "SmallerOperation", &makeOperand<CSmallerOperation> },
        { "SmallerOrEqualOperation", &makeOperand<CSmallerOrEqualOperation> },
    };

    constexpr const char kElementPointer[] = "ElementPointer";

    // Compares whole names, including case, so "SumOperations" does not find "SumOperation". A
    // null name is caught first because strcmp() may not be given one.
    const COperandClass* findClass(const char* className)
    {
        if (className == nullptr)
            return nullptr;
        for (const COperandClass& entry : kClasses) {
            if (std::strcmp(entry.name, className) == 0)
                return &entry;
        }
        return nullptr;
    }

} // namespace

COperandFactory::COperandFactory(IMachineDefaultFactory* machineDefaults)
    : IOperandFactory(machineDefaults)
{
}

SERI::IComplexType* COperandFactory::create(const char* className)
{
    // Returns at once: the steps below apply to operands, and an element pointer is none.
    if (className != nullptr && std::strcmp(className, kElementPointer) == 0)
        return new (std::nothrow) CElementPointer;
    const COperandClass* entry = findClass(className);
    IOperand* operand = entry != nullptr ? entry->make() : nullptr;
    if (operand == nullptr) {
        // The softer report is only for a name that is not in the table while a stored tree is
        // read, since such a name is wrong data. If the name is known but the object could not be
        // allocated, the assertion is raised even then. A null name is traced as empty text,
        // because a std::string cannot be built from null.
        if (entry == nullptr && CStoredTreeScope::isOpen())
            traceText(TCSI::eTraceError,
                std::string("COperandFactory::create()  unknown class ") + (className != nullptr ? className : ""));
        else
            TCSI::assertFailed(kSource, kUnknownLine);
        return nullptr;
    }
    // A plain control link fails this cast and goes without the machine default factory.
    if (auto* machine = dynamic_cast<CMachineControlLink*>(operand))
        machine->setMachineDefaultFactory(getMachineDefaultFactory());
    operand->setOperandFactory(this);
    return operand;
}

} // namespace USP
