#pragma once

namespace PDCI {

// What the touch calibration reports to the action that runs it.
class ITouchCalibrationCB {
public:
    virtual ~ITouchCalibrationCB() = default;
    virtual void onCalibrationDone(bool succeeded) = 0;
    virtual void onCalibrationPointDone(bool succeeded) = 0;
};

} // namespace PDCI
