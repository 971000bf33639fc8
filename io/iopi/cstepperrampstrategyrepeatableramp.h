#pragma once

#include "io/iopi/cstepperrampstrategywithchildren.h"

namespace IOPI {

// Repeats the children as often as they fit into the steps; the remainder
// is left for later strategies.
class CStepperRampStrategyRepeatableRamp : public CStepperRampStrategyWithChildren {
public:
    const char* getClassName() const override { return "CStepperRampStrategyRepeatableRamp"; }
    void apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const override;
};

} // namespace IOPI
