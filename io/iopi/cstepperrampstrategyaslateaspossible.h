#pragma once

#include "io/iopi/cstepperrampstrategywithchildren.h"

namespace IOPI {

// Waits first with the time the children leave, so that they end with the
// time budget.
class CStepperRampStrategyAsLateAsPossible : public CStepperRampStrategyWithChildren {
public:
    const char* getClassName() const override { return "CStepperRampStrategyAsLateAsPossible"; }
    void apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const override;
};

} // namespace IOPI
