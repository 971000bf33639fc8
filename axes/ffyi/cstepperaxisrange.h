#pragma once

#include <cstdint>

namespace SERI {
class ISerContext;
}

namespace FFYI {

// The stored figures every stepper axis handler starts its configuration
// with: its range and origin in mm (logical) and in steps (device), and its
// reference run.
struct CStepperAxisRange {
    // The eight keys, in their stored order.
    void describeRange(SERI::ISerContext& sink);

    float mLogicalUnitRangeMin = 0.0F;
    float mLogicalUnitRangeMax = 0.0F;
    float mLogicalUnitMappingOrigin = 0.0F;
    std::int32_t mDeviceUnitRangeMin = 0;
    std::int32_t mDeviceUnitRangeMax = 0;
    std::int32_t mDeviceUnitMappingOrigin = 0;
    std::int32_t mCalibrationSteps = 0;
    std::int32_t mStepPositionAfterCalibration = 0;
};

} // namespace FFYI
