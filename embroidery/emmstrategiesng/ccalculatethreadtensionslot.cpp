#include "embroidery/emmstrategiesng/ccalculatethreadtensionslot.h"

#include "embroidery/emmstrategiesng/ccalculatethreadtension.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/isercontext.h"

#include <cstring>

namespace EMMStrategiesNG {

CCalculateThreadTensionSlot::~CCalculateThreadTensionSlot() { delete mCalculator; }

SERI::IComplexType* CCalculateThreadTensionSlot::create(const char* className)
{
    if (className != nullptr && std::strcmp(className, CCalculateThreadTension::kClassName) == 0)
        return new CCalculateThreadTension();
    ZEL_ASSERT(false);
    return nullptr;
}

void CCalculateThreadTensionSlot::describe(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute calculator("CalculateThreadTension", &mCalculator, this);
    sink.addComplexAttribute(calculator);
}

void CCalculateThreadTensionSlot::set(EMMCmd::ICalculateThreadTension* calculator)
{
    if (calculator != mCalculator)
        delete mCalculator;
    mCalculator = calculator;
}

} // namespace EMMStrategiesNG
