#include "io/iopi/cstepperrampstrategysimplerampinverteddirection.h"

namespace IOPI {

void CStepperRampStrategySimpleRampInvertedDirection::apply(
    std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    if (callback == nullptr) {
        steps += static_cast<std::int32_t>(mRamp.size());
        timeUs -= getSum();
        return;
    }
    callback->invertDirection();
    callback->beginNested(1);
    for (std::uint16_t stepUs : mRamp) {
        ++steps;
        timeUs -= stepUs;
        callback->addStep(stepUs);
    }
    callback->endNested();
    callback->invertDirection();
}

} // namespace IOPI
