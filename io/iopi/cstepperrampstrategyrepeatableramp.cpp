#include "io/iopi/cstepperrampstrategyrepeatableramp.h"

#include <algorithm>

namespace IOPI {

void CStepperRampStrategyRepeatableRamp::apply(
    std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    std::int32_t trialSteps = steps;
    std::int32_t trialTime = timeUs;
    applyChildren(trialSteps, trialTime, nullptr);
    const std::int32_t perRun = steps - trialSteps;
    const std::int32_t timePerRun = timeUs - trialTime;
    if (perRun <= 0)
        return;
    const std::int32_t runs = steps / perRun;
    if (runs <= 0)
        return;
    if (callback != nullptr) {
        const std::int32_t limit = usableMaxRepeat(*callback);
        for (std::int32_t left = runs; left > 0;) {
            const std::int32_t repeat = std::min(left, limit);
            callback->beginNested(repeat);
            std::int32_t runSteps = steps;
            std::int32_t runTime = timeUs;
            applyChildren(runSteps, runTime, callback);
            callback->endNested();
            left -= repeat;
        }
    }
    steps -= runs * perRun;
    timeUs -= runs * timePerRun;
}

} // namespace IOPI
