#include "io/iopi/cstepperrampstrategyaslateaspossible.h"

namespace IOPI {

void CStepperRampStrategyAsLateAsPossible::apply(
    std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    std::int32_t trialSteps = steps;
    std::int32_t left = timeUs;
    applyChildren(trialSteps, left, nullptr);
    const bool pause = trialSteps == 0 && left > 0;
    if (pause) {
        if (callback != nullptr)
            addDelayBlock(left, *callback);
        timeUs -= left;
    }
    if (callback != nullptr) {
        applyChildren(steps, timeUs, callback);
        return;
    }
    steps = trialSteps;
    timeUs = pause ? 0 : left;
}

} // namespace IOPI
