#include "io/iopi/cstepperrampstrategyusestepdivisor.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace IOPI {

void CStepperRampStrategyUseStepDivisor::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleAttribute<std::uint16_t> divisor("StepDivisor", &mStepDivisor);
    sink.addSimpleAttribute(divisor);
}

void CStepperRampStrategyUseStepDivisor::apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const
{
    if (callback != nullptr)
        callback->setStepDivisor(mStepDivisor);
}

} // namespace IOPI
