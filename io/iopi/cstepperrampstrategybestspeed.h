#pragma once

#include "io/iopi/cstepperrampstrategywithchildren.h"

namespace IOPI {

// Runs the one child that moves every step: the quickest ("Fastest"), or
// the slowest that still fits the time (else the least overrun).
class CStepperRampStrategyBestSpeed : public CStepperRampStrategyWithChildren {
public:
    const char* getClassName() const override { return "CStepperRampStrategyBestSpeed"; }
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override;

    void setFastest(bool fastest) { mFastest = fastest; }

private:
    bool mFastest = true;
};

} // namespace IOPI
