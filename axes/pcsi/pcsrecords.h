#pragma once

#include <cstdint>

namespace PCSI {

// One presser-foot sample, the input of the fabric-thickness stage.
struct CPresserFootSample {
    float stepperPosition = 0.0F; // mm
    // In the feed-dog-down window whatever the angle.
    bool forcedWindow = false;
    float footPosition = 0.0F; // mm, measured
    // The stepper position was not available.
    bool stepperBusy = false;
    std::uint64_t timeStamp = 0; // high-resolution counter
    float shaftAngle = 0.0F; // degrees
    std::int32_t speed = 0; // rpm
};

// The fabric-thickness stage's output.
struct CFabricThicknessResult {
    CFabricThicknessResult() = default;
    explicit CFabricThicknessResult(const CPresserFootSample& sample)
        : stepperPosition(sample.stepperPosition)
        , stepperBusy(sample.stepperBusy)
        , timeStamp(sample.timeStamp)
        , speed(sample.speed)
    {
    }

    float stepperPosition = 0.0F;
    // The sample lay in a feed-dog window.
    bool valid = false;
    float currentThickness = 0.0F; // mm
    float referenceThickness = 0.0F; // mm
    bool stepperBusy = false;
    std::uint64_t timeStamp = 0;
    std::int32_t speed = 0;
};

struct CPressureSettingInput : CFabricThicknessResult {
    std::int32_t setPressure = 0; // mN, the operator's setting
};

struct CPressureControllerInput : CFabricThicknessResult {
    std::int32_t requiredPressure = 0; // mN, from the pressure-setting stage
};

} // namespace PCSI
