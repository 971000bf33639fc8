#include "io/iopi/cstepperrampstrategycalculatedramp.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>

namespace IOPI {

namespace {

    enum class EPhase { eAccelerate, eCruise, eDecelerate, eDone };

    std::uint16_t toStepUs(std::int64_t us)
    {
        return static_cast<std::uint16_t>(std::clamp<std::int64_t>(us, 0, 0xFFFF));
    }

} // namespace

void CStepperRampStrategyCalculatedRamp::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleAttribute<std::uint16_t> minStep("MinStepUs", &mMinStepUs);
    sink.addSimpleAttribute(minStep);
    SERI::CSimpleAttribute<std::uint16_t> maxStep("MaxStepUs", &mMaxStepUs);
    sink.addSimpleAttribute(maxStep);
    SERI::CSimpleAttribute<std::string> after("StrategyNameAfterAcceleration", &mNameAfterAcceleration);
    sink.addSimpleAttribute(after);
    SERI::CSimpleAttribute<std::string> before("StrategyNameBeforeDecceleration", &mNameBeforeDeceleration);
    sink.addSimpleAttribute(before);
}

void CStepperRampStrategyCalculatedRamp::runNamed(
    const CStepperRampStrategyRef& strategy, IStepperRampCB& callback) const
{
    if (!strategy)
        return;
    std::int32_t steps = 0;
    std::int32_t timeUs = 0;
    strategy->apply(steps, timeUs, &callback);
}

void CStepperRampStrategyCalculatedRamp::apply(
    std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const
{
    const std::int32_t n = steps;
    if (n <= 0)
        return;
    if (callback != nullptr)
        callback->beginNested(1);
    std::int64_t c = mMaxStepUs;
    std::int64_t a = c * 256;
    // Stays 1 modulo 4, so it is never 0.
    std::int64_t divisor = 1;
    EPhase phase = EPhase::eAccelerate;
    const std::int32_t half = (n - 1) >> 1;
    std::int32_t turn = 0;
    // Every pass moves i on by one or jumps it forward to the turn, so the
    // loop ends after at most n passes.
    std::int32_t i = 0;
    while (i < n) {
        if (phase == EPhase::eAccelerate || phase == EPhase::eDecelerate)
            emitStep(toStepUs(c), steps, timeUs, callback);
        if (phase == EPhase::eAccelerate && i == half) {
            phase = EPhase::eDecelerate;
            divisor = 4 * (static_cast<std::int64_t>(i) - n) + 1;
            if (n % 2 == 0) {
                // The two middle steps last equally long.
                divisor += 4;
                ++i;
                continue;
            }
        } else if (phase == EPhase::eCruise) {
            if (i == turn) {
                if (callback != nullptr) {
                    callback->endNested();
                    runNamed(mBeforeDeceleration, *callback);
                    callback->beginNested(1);
                }
                divisor = 4 * (static_cast<std::int64_t>(i) - n) + 5;
                phase = EPhase::eDecelerate;
            }
            ++i;
            continue;
        }
        if (phase == EPhase::eDecelerate && i == n - 1) {
            phase = EPhase::eDone;
            ++i;
            continue;
        }
        divisor += 4;
        a -= (2 * a) / divisor;
        c = (a + 128) >> 8;
        // Top speed is reached only while accelerating: a decelerating step
        // that does not grow beyond it goes on decelerating.
        if (phase != EPhase::eAccelerate || c > mMinStepUs) {
            ++i;
            continue;
        }
        c = mMinStepUs;
        turn = n - i;
        // Top speed at the first update would add a step: the cruise takes
        // the rest of the move then, without a decelerating step.
        const std::int32_t cruise = i == 0 ? n - 1 : n - 2 * i;
        if (callback != nullptr) {
            callback->endNested();
            runNamed(mAfterAcceleration, *callback);
            const std::int32_t limit = usableMaxRepeat(*callback);
            for (std::int32_t left = cruise; left > 0;) {
                const std::int32_t repeat = std::min(left, limit);
                callback->beginNested(repeat);
                callback->addStep(toStepUs(c));
                left -= repeat;
                // The last cruise block stays open until the turn.
                if (left > 0)
                    callback->endNested();
            }
        }
        steps -= cruise;
        timeUs -= static_cast<std::int32_t>(cruise * c);
        phase = EPhase::eCruise;
        i = turn;
    }
    if (callback != nullptr)
        callback->endNested();
}

void CStepperRampStrategyCalculatedRamp::resolveReferences(IStepperRampStrategy& root)
{
    if (!mAfterAcceleration && !mNameAfterAcceleration.empty())
        mAfterAcceleration = lookUp(root, mNameAfterAcceleration);
    if (!mBeforeDeceleration && !mNameBeforeDeceleration.empty())
        mBeforeDeceleration = lookUp(root, mNameBeforeDeceleration);
}

void CStepperRampStrategyCalculatedRamp::collectLinks(std::vector<CLink>& links) const
{
    // A name that matches nothing leaves the ramp without that strategy,
    // which it can walk: only bound ones count.
    for (const CStepperRampStrategyRef* bound : { &mAfterAcceleration, &mBeforeDeceleration }) {
        if (*bound)
            links.push_back({ bound->get(), nullptr });
    }
}

} // namespace IOPI
