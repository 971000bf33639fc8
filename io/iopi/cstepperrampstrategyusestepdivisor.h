#pragma once

#include "io/iopi/istepperrampstrategy.h"

namespace IOPI {

// Later steps advance by the full-step distance over "StepDivisor".
class CStepperRampStrategyUseStepDivisor : public IStepperRampStrategy {
public:
    const char* getClassName() const override { return "CStepperRampStrategyUseStepDivisor"; }
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override { return 0; }

    void setStepDivisor(std::uint16_t divisor) { mStepDivisor = divisor; }

private:
    std::uint16_t mStepDivisor = 0;
};

} // namespace IOPI
