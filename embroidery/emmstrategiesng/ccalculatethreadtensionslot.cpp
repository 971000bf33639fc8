/*
 * Stores and owns a design driver's calculator. describe() gives the streamer the address of the
 * pointer and the slot itself as factory, so that a read asks create() for the stored class.
 */
#include "embroidery/emmstrategiesng/ccalculatethreadtensionslot.h"

#include "embroidery/emmstrategiesng/ccalculatethreadtension.h"
#include "embroidery/emmstrategiesng/emmstrategiesngtrace.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/isercontext.h"

#include <cstring>
#include <string>

namespace EMMStrategiesNG {

CCalculateThreadTensionSlot::~CCalculateThreadTensionSlot() { delete mCalculator; }

SERI::IComplexType* CCalculateThreadTensionSlot::create(const char* className)
{
    if (className != nullptr && std::strcmp(className, CCalculateThreadTension::kClassName) == 0)
        return new CCalculateThreadTension();
    // The driver's configuration is stored data: a foreign class is
    // reported and leaves the driver without a calculator.
    traceText(TCSI::eTraceError,
        std::string("No thread-tension calculator of class ") + (className != nullptr ? className : ""));
    return nullptr;
}

void CCalculateThreadTensionSlot::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute calculator("CalculateThreadTension", &mCalculator, this);
    sink.addComplexAttribute(calculator);
}

void CCalculateThreadTensionSlot::set(EMMCmd::ICalculateThreadTension* calculator)
{
    // Setting the calculator already held must not delete it, or the slot would keep a dangling
    // pointer. Null is accepted and empties the slot.
    if (calculator != mCalculator)
        delete mCalculator;
    mCalculator = calculator;
}

} // namespace EMMStrategiesNG
