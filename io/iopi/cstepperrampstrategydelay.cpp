#include "io/iopi/cstepperrampstrategydelay.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace IOPI {

void CStepperRampStrategyDelay::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleAttribute<std::int32_t> delay("DelayUs", &mDelayUs);
    sink.addSimpleAttribute(delay);
}

void CStepperRampStrategyDelay::apply(std::int32_t&, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    if (callback != nullptr)
        addDelayBlock(mDelayUs, *callback);
    timeUs -= mDelayUs;
}

} // namespace IOPI
