#pragma once

#include <cstdint>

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

    // Rounded half away from zero; not clamped to the range.
    std::int32_t mmToSteps(float mm) const
    {
        const float d = static_cast<float>(mMaxSteps - mMinSteps) * (mm - mMmOrg) / (mMaxMm - mMinMm);
        return mStepOrg + static_cast<std::int32_t>(d >= 0.0F ? d + 0.5F : d - 0.5F);
    }
    float stepsToMm(std::int32_t steps) const
    {
        return static_cast<float>(steps - mStepOrg) * (mMaxMm - mMinMm) / static_cast<float>(mMaxSteps - mMinSteps)
            + mMmOrg;
    }
};

} // namespace FFYI
