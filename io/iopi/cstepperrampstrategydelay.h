#pragma once

#include "io/iopi/istepperrampstrategy.h"

namespace IOPI {

// A pause of "DelayUs" without a step.
class CStepperRampStrategyDelay : public IStepperRampStrategy {
public:
    const char* getClassName() const override { return "CStepperRampStrategyDelay"; }
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override { return 0; }

    std::int32_t getDelayUs() const { return mDelayUs; }
    void setDelayUs(std::int32_t delayUs) { mDelayUs = delayUs; }

private:
    std::int32_t mDelayUs = 0;
};

} // namespace IOPI
