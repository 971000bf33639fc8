#pragma once

#include "trace/seri/icomplextype.h"

#include <array>
#include <cstdint>

namespace TTANG1 {

// Lower, higher and highest calibration tension, break point and the three
// fine adjustments.
using TCalibrationPoints = std::array<float, 7>;

// Turns thread tensions into stepper positions. Every input x is ten times
// the thread tension; steps come out as trunc(v + 0.5).
class ITension2StepperPosition : public SERI::IComplexType {
public:
    static constexpr TCalibrationPoints kNoCalibrationPoints = { -1.0F, -1.0F, -1.0F, -1.0F, 0.0F, 0.0F, 0.0F };

    ~ITension2StepperPosition() override = default;

    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // False while the calibrated values it needs are not published.
    virtual bool prepare() = 0;
    virtual void getCalibrationPoints(TCalibrationPoints& points) { points = kNoCalibrationPoints; }
    virtual bool offsetToSteps(double x, std::int32_t& steps) = 0;
    virtual bool offsetToNormSteps(double x, std::int32_t& steps) { return offsetToSteps(x, steps); }
    // The absolute position including the service offsets.
    virtual bool tensionToSteps(double x, std::int32_t& steps) = 0;
    // The absolute position without the service offsets.
    virtual bool tensionToFactorySteps(double x, std::int32_t& steps) { return tensionToSteps(x, steps); }
    virtual bool stepsToTension(std::int32_t steps, double& x) = 0;

private:
    std::uint16_t mObjectId = 0;
};

} // namespace TTANG1
