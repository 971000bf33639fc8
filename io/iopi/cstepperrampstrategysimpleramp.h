#pragma once

#include "io/iopi/istepperrampstrategy.h"

#include <vector>

namespace IOPI {

// A fixed list of step times in µs, one step per entry, in one block.
class CStepperRampStrategySimpleRamp : public IStepperRampStrategy {
public:
    const char* getClassName() const override { return "CStepperRampStrategySimpleRamp"; }
    // "Ramp": the step times.
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override { return static_cast<std::int32_t>(mRamp.size()); }

    const std::vector<std::uint16_t>& getRamp() const { return mRamp; }
    void setRamp(const std::vector<std::uint16_t>& ramp) { mRamp = ramp; }

protected:
    std::int32_t getSum() const;

    std::vector<std::uint16_t> mRamp;
};

} // namespace IOPI
