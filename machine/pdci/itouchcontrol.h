#pragma once

#include <cstdint>

namespace PDCI {

class ITouchCalibrationCB;

// Measures touches against target points and computes the touch panel's
// calibration; reports each point and the verdict to the callback given at
// the start.
class ITouchControl {
public:
    virtual ~ITouchControl() = default;
    // After the third point: the verdict follows through onCalibrationDone.
    virtual void calculateCalibration() = 0;
    virtual void startCalibration(ITouchCalibrationCB* callback) = 0;
    // The next touch is measured against the target (screen pixels).
    virtual void setCalibrationPoint(std::int32_t x, std::int32_t y) = 0;
};

} // namespace PDCI
