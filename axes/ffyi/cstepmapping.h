#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace FFYI {

// The linear mapping between a stepper's steps and mm that a state message
// publishes. Single precision throughout, as the drives compute it.
struct CStepMapping {
    std::int32_t mMinSteps = 0;
    std::int32_t mMaxSteps = 0;
    float mMinMm = 0.0F;
    float mMaxMm = 0.0F;
    std::int32_t mStepOrg = 0;
    float mMmOrg = 0.0F;

    // Rounded half away from zero; not clamped to the range. Values from
    // outside that no step count holds (not a number, beyond 32 bits)
    // saturate instead of overflowing.
    std::int32_t mmToSteps(float mm) const
    {
        const float d = static_cast<float>(span(mMaxSteps, mMinSteps)) * (mm - mMmOrg) / (mMaxMm - mMinMm);
        const double rounded = std::trunc(d >= 0.0F ? d + 0.5F : d - 0.5F);
        if (std::isnan(rounded))
            return mStepOrg;
        return static_cast<std::int32_t>(std::clamp(static_cast<double>(mStepOrg) + rounded,
            static_cast<double>(std::numeric_limits<std::int32_t>::min()),
            static_cast<double>(std::numeric_limits<std::int32_t>::max())));
    }
    float stepsToMm(std::int32_t steps) const
    {
        return static_cast<float>(span(steps, mStepOrg)) * (mMaxMm - mMinMm)
            / static_cast<float>(span(mMaxSteps, mMinSteps))
            + mMmOrg;
    }

private:
    // Without a wrap for the extremes a state from outside may carry.
    static std::int64_t span(std::int32_t to, std::int32_t from)
    {
        return static_cast<std::int64_t>(to) - static_cast<std::int64_t>(from);
    }
};

} // namespace FFYI
