#pragma once

#include "io/iopi/istepperrampstrategy.h"

namespace IOPI {

// Switches the stepper's stall guard on.
class CStepperRampStrategyEnableStallGuard : public IStepperRampStrategy {
public:
    const char* getClassName() const override { return "CStepperRampStrategyEnableStallGuard"; }
    void apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const override
    {
        if (callback != nullptr)
            callback->enableStallGuard();
    }
    std::int32_t getMinSteps() const override { return 0; }
};

} // namespace IOPI
