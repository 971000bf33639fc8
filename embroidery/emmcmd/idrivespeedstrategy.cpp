/*
 * Turns a stored ramp configuration into times: the move time from the ramps plus travel at the
 * highest frequency, and the thread-usage time from a cubic polynomial. describe hands the
 * configuration's fields by name to a serialisation sink, and both calculations read that same
 * object, which the strategy creates and owns. A fresh configuration is all zero, so getMoveTime
 * gives 0 until it is filled.
 */
#include "embroidery/emmcmd/idrivespeedstrategy.h"

#include "embroidery/emmcmd/cefsignalutility.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <cmath>
#include <utility>

namespace EMMCmd {

void IDriveSpeedStrategyConfig::describe(SERI::ISerContext& sink)
{
    const std::pair<const char*, double*> values[] = { { "AccelerationRampTime", &mAccelerationRampTime },
        { "DecelerationRampTime", &mDecelerationRampTime }, { "ReserveTime", &mReserveTime },
        { "MaxMoveFrequence", &mMaxMoveFrequence }, { "AccelerationRampSteps", &mAccelerationRampSteps },
        { "DecelerationRampSteps", &mDecelerationRampSteps }, { "InterpolValx3", &mInterpolValx3 },
        { "InterpolValx2", &mInterpolValx2 }, { "InterpolValx", &mInterpolValx }, { "InterpolValc", &mInterpolValc } };
    for (const auto& [name, member] : values) {
        SERI::CSimpleAttribute<double> attribute(name, member);
        sink.addSimpleAttribute(attribute);
    }
}

IDriveSpeedStrategy::IDriveSpeedStrategy()
    : mConfig(std::make_unique<IDriveSpeedStrategyConfig>())
{
}

IDriveSpeedStrategy::~IDriveSpeedStrategy() = default;

std::int32_t IDriveSpeedStrategy::getMoveTime(double distance, CEfSignalUtility&)
{
    const IDriveSpeedStrategyConfig& c = *mConfig;
    // A stored configuration without a frequency would divide by zero.
    if (c.mMaxMoveFrequence == 0.0)
        return 0;
    // Distance 10 with 100 steps per ramp leaves 800 - 200 = 600 steps; at frequency 2000 that is
    // 300 ms, to which the ramp and reserve times are added.
    const double steps = std::fabs(distance) * static_cast<double>(kMotorStepsPerUnit)
        - (c.mAccelerationRampSteps + c.mDecelerationRampSteps);
    return static_cast<std::int32_t>(
        steps / c.mMaxMoveFrequence * 1000.0 + c.mAccelerationRampTime + c.mDecelerationRampTime + c.mReserveTime);
}

double IDriveSpeedStrategy::getThreadUsageTime(double value, CEfSignalUtility& utility)
{
    const IDriveSpeedStrategyConfig& c = *mConfig;
    return utility.evaluatePolynomial(value, c.mInterpolValx3, c.mInterpolValx2, c.mInterpolValx, c.mInterpolValc);
}

} // namespace EMMCmd
