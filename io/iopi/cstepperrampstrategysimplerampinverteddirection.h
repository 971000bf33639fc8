#pragma once

#include "io/iopi/cstepperrampstrategysimpleramp.h"

namespace IOPI {

// A simple ramp run backwards: each entry gives a step back.
class CStepperRampStrategySimpleRampInvertedDirection : public CStepperRampStrategySimpleRamp {
public:
    const char* getClassName() const override { return "CStepperRampStrategySimpleRampInvertedDirection"; }
    void apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override { return -static_cast<std::int32_t>(mRamp.size()); }
};

} // namespace IOPI
