#include "io/iopi/cstepperrampstrategysimpleramp.h"

#include "trace/seri/csimplecollection.h"
#include "trace/seri/isercontext.h"

namespace IOPI {

void CStepperRampStrategySimpleRamp::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleCollection<std::vector<std::uint16_t>> ramp("Ramp", &mRamp);
    sink.addCollection(ramp);
}

void CStepperRampStrategySimpleRamp::apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    if (callback == nullptr) {
        steps -= getMinSteps();
        timeUs -= getSum();
        return;
    }
    callback->beginNested(1);
    for (std::uint16_t stepUs : mRamp)
        emitStep(stepUs, steps, timeUs, callback);
    callback->endNested();
}

std::int32_t CStepperRampStrategySimpleRamp::getSum() const
{
    std::int32_t sum = 0;
    for (std::uint16_t stepUs : mRamp)
        sum += stepUs;
    return sum;
}

} // namespace IOPI
