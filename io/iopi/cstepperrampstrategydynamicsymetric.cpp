#include "io/iopi/cstepperrampstrategydynamicsymetric.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/csimpleoptionalattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>

namespace IOPI {

namespace dynamicramp {

    void splitHold(std::int32_t steps, std::int32_t minTimeCount, std::int32_t& hold, std::int32_t& rampSteps)
    {
        hold = 0;
        rampSteps = steps;
        if (minTimeCount >= 2 && steps != 0) {
            if (steps > minTimeCount) {
                hold = minTimeCount - 2;
                rampSteps = steps - hold;
            } else {
                hold = steps - 1;
                rampSteps = 1;
            }
        }
    }

} // namespace dynamicramp

void CStepperRampStrategyDynamicSymetric::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleOptionalAttribute<std::int32_t> minTime("MinTimeCount", &mMinTimeCount, 0);
    sink.addSimpleAttribute(minTime);
    SERI::CSimpleCollection<std::vector<std::uint16_t>> ramp("Ramp", &mRamp);
    sink.addCollection(ramp);
}

void CStepperRampStrategyDynamicSymetric::checkRead(SERI::IInputStreamer& streamer)
{
    if (mRamp.empty())
        refuseInput(streamer, "\"Ramp\" is empty");
}

void CStepperRampStrategyDynamicSymetric::emitEntry(
    std::int32_t index, std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    if (mRamp.empty())
        return;
    const auto last = static_cast<std::int32_t>(mRamp.size()) - 1;
    emitStep(mRamp[static_cast<std::size_t>(std::clamp(index, 0, last))], steps, timeUs, callback);
}

void CStepperRampStrategyDynamicSymetric::apply(
    std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    const std::int32_t n = steps;
    if (n <= 0)
        return;
    // A move needs at least one entry.
    ZEL_ASSERT(!mRamp.empty());
    if (mRamp.empty())
        return;
    std::int32_t hold = 0;
    std::int32_t rampSteps = 0;
    dynamicramp::splitHold(n, mMinTimeCount, hold, rampSteps);
    const std::int32_t r = std::min(rampSteps / 2, static_cast<std::int32_t>(mRamp.size()));
    const std::int32_t middle = n - 2 * r;
    if (r != 0) {
        if (callback != nullptr)
            callback->beginNested(1);
        for (std::int32_t k = 0; k < r; ++k)
            emitEntry(k, steps, timeUs, callback);
        if (callback != nullptr)
            callback->endNested();
    }
    const std::int32_t top = r > 0 ? r - 1 : 0;
    dynamicramp::emitMiddle(middle, callback, [&](IStepperRampCB* to, std::int32_t count) {
        for (std::int32_t k = 0; k < count; ++k)
            emitEntry(top, steps, timeUs, to);
    });
    if (r != 0) {
        if (callback != nullptr)
            callback->beginNested(1);
        for (std::int32_t k = r - 1; k >= 0; --k)
            emitEntry(k, steps, timeUs, callback);
        if (callback != nullptr)
            callback->endNested();
    }
}

} // namespace IOPI
