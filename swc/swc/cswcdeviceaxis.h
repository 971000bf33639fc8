#pragma once

#include "axes/ffyi/cstepmapping.h"
#include "swc/swc/cswclogicalaxis.h"

#include <cstdint>
#include <optional>

namespace SWC {

// An axis whose stepper device publishes its state with a step-to-mm mapping:
// the range queries come from the latest state, or from the axis' fixed
// range while the device has published none.
class CSwcDeviceAxis : public CSwcLogicalAxis {
public:
    CSwcDeviceAxis(const char* name, const FFYI::CStepMapping& absentRange);

    void getMinSteps(std::int32_t& steps) override { steps = range().mMinSteps; }
    void getMaxSteps(std::int32_t& steps) override { steps = range().mMaxSteps; }
    void getMinMm(float& mm) override { mm = range().mMinMm; }
    void getMaxMm(float& mm) override { mm = range().mMaxMm; }
    void getNeutralLowerSteps(std::int32_t& steps) override { steps = neutralSteps(); }
    void getNeutralUpperSteps(std::int32_t& steps) override { steps = neutralSteps(); }
    void getNeutralLowerMm(float& mm) override { mm = neutralMm(); }
    void getNeutralUpperMm(float& mm) override { mm = neutralMm(); }
    void getLastValue(float& value) override { value = mLastValue; }
    // The last command, or the device's position in mm when it reported one.
    bool getActualValue(float& value) override;
    void doSendMaxTraversingRange() override;

protected:
    // The latest published state: its mapping and position, false without.
    virtual bool getDeviceState(FFYI::CStepMapping& mapping, std::optional<std::int32_t>& steps) = 0;
    virtual void sendMaxTraversingRange() = 0;
    // Within the resolution unless the axis says otherwise.
    virtual float getTolerance() { return getResolution(); }

    // Sends the range when it changed since it was last sent.
    void sendRangeIfChanged();
    // The common move: not available, disabled or unchanged sends nothing.
    bool isEffectiveMove(float value);

    float mLastValue = 0.0F;

private:
    FFYI::CStepMapping range();
    std::int32_t neutralSteps();
    float neutralMm();

    FFYI::CStepMapping mAbsentRange;
};

} // namespace SWC
