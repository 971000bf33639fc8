#pragma once

#include "io/iopi/istepperrampstrategy.h"

namespace IOPI {

// One of two strategies by the step count: up to "StepRange" steps the
// lower one, above it the upper one.
class CStepperRampStrategyStepRange : public IStepperRampStrategy {
public:
    const char* getClassName() const override { return "CStepperRampStrategyStepRange"; }
    // "StepRange", "StrategyLowerEqualStepRange", "StrategyUpperStepRange".
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override;
    void resolveReferences(IStepperRampStrategy& root) override;
    CStepperRampStrategyRef findStrategy(const std::string& name) override;
    void collectLinks(std::vector<CLink>& links) const override;

    void setStepRange(std::int32_t range) { mStepRange = range; }
    void setLower(const CStepperRampStrategyRef& lower) { mLower = lower; }
    void setUpper(const CStepperRampStrategyRef& upper) { mUpper = upper; }

protected:
    void checkRead(SERI::IInputStreamer& streamer) override;

private:
    std::int32_t mStepRange = 0;
    CStepperRampStrategyRef mLower;
    CStepperRampStrategyRef mUpper;
};

// Describes a child object held by a counted reference: while reading, a
// child that was read replaces it.
void describeChild(SERI::ISerContext& sink, const char* name, CStepperRampStrategyRef& child, bool reading);

} // namespace IOPI
