/*
 * Collects the step times a ramp strategy hands back block by block and sends them as one list
 * under the stepper's name.
 */
#include "io/uhd/ciopdiagnosticstepper.h"

#include <cstdlib>

namespace UHD {

void CIOPDiagnosticStepper::addStep(std::uint16_t stepUs)
{
    // A step of 200 in a block repeated 3 times is stored as 200, 200, 200.
    for (std::int32_t i = 0; i < mRepeat; ++i)
        mStepTimes.push_back(stepUs);
}

bool CIOPDiagnosticStepper::simulate(std::int32_t steps, std::int32_t timeUs)
{
    if (!mStrategy)
        return false;
    mStepTimes.clear();
    std::int32_t left = std::abs(steps);
    mStrategy->apply(left, timeUs, this);
    send(mStepperName, mStepTimes);
    mStepTimes.clear();
    return true;
}

} // namespace UHD
