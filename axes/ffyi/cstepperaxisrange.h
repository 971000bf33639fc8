#pragma once

#include <cstdint>
#include <string>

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
    // Empty when every sum the handlers make of the stored steps (the span,
    // the ends about the origin, the reference run and its overshoot) fits
    // in 32 bits; else a text naming what does not, for the read step's
    // Error line.
    std::string stepsThatOverflow() const;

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
