#include "io/iopi/cstepperrampstrategydynamic.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/cstepperrampstrategydynamicsymetric.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/csimpleoptionalattribute.h"
#include "trace/seri/isercontext.h"

namespace IOPI {

void CStepperRampStrategyDynamic::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleOptionalAttribute<std::int32_t> minTime("MinTimeCount", &mMinTimeCount, 0);
    sink.addSimpleAttribute(minTime);
    SERI::CSimpleCollection<std::vector<std::uint16_t>> up("AccelerationRamp", &mAcceleration);
    sink.addCollection(up);
    SERI::CSimpleCollection<std::vector<std::uint16_t>> down("DecelerationRamp", &mDeceleration);
    sink.addCollection(down);
}

bool CStepperRampStrategyDynamic::isUsable() const
{
    return !mAcceleration.empty() && !mDeceleration.empty() && mAcceleration.size() <= kMaxEntries
        && mDeceleration.size() <= kMaxEntries;
}

void CStepperRampStrategyDynamic::checkRead(SERI::IInputStreamer& streamer)
{
    if (!isUsable())
        refuseInput(streamer, "\"AccelerationRamp\" and \"DecelerationRamp\" need 1 to 256 entries each");
}

void CStepperRampStrategyDynamic::emitEntry(
    std::int32_t stepUs, std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    emitStep(static_cast<std::uint16_t>(stepUs), steps, timeUs, callback);
}

void CStepperRampStrategyDynamic::apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    const std::int32_t n = steps;
    if (n <= 0)
        return;
    ZEL_ASSERT(isUsable());
    if (!isUsable())
        return;
    std::int32_t hold = 0;
    std::int32_t rampSteps = 0;
    dynamicramp::splitHold(n, mMinTimeCount, hold, rampSteps);

    // Each pass takes one entry, so the merge ends after at most the two
    // tables' sizes; the lists hold at most one table each. Once the slower
    // side has no entry left, every further pass would read the same two
    // values and add an extra step: the rest are extra steps at once.
    std::vector<std::uint16_t> up;
    std::vector<std::uint16_t> down;
    std::int32_t extra = 0;
    std::uint16_t top = 0;
    const auto sizeA = static_cast<std::int32_t>(mAcceleration.size());
    const auto sizeD = static_cast<std::int32_t>(mDeceleration.size());
    std::int32_t i = 0;
    std::int32_t j = 0;
    while (extra + i + j < rampSteps) {
        const bool doneA = i >= sizeA;
        const bool doneD = j >= sizeD;
        const std::uint16_t a = mAcceleration[static_cast<std::size_t>(doneA ? sizeA - 1 : i)];
        const std::uint16_t d = mDeceleration[static_cast<std::size_t>(doneD ? sizeD - 1 : j)];
        top = d;
        if (a >= d ? doneA : doneD) {
            extra = rampSteps - i - j;
            break;
        }
        if (a >= d) {
            up.push_back(a);
            ++i;
        } else {
            down.push_back(d);
            ++j;
        }
    }

    if (!up.empty()) {
        if (callback != nullptr)
            callback->beginNested(1);
        for (std::uint16_t stepUs : up)
            emitEntry(stepUs, steps, timeUs, callback);
        if (callback != nullptr)
            callback->endNested();
    }
    dynamicramp::emitMiddle(hold + extra, callback, [&](IStepperRampCB* to, std::int32_t count) {
        for (std::int32_t k = 0; k < count; ++k)
            emitEntry(top, steps, timeUs, to);
    });
    if (!down.empty()) {
        if (callback != nullptr)
            callback->beginNested(1);
        for (auto it = down.rbegin(); it != down.rend(); ++it)
            emitEntry(*it, steps, timeUs, callback);
        if (callback != nullptr)
            callback->endNested();
    }
}

} // namespace IOPI
