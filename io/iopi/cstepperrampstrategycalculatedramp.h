#pragma once

#include "io/iopi/istepperrampstrategy.h"

#include <string>

namespace IOPI {

// A real-time acceleration profile in 24.8 fixed point: from "MaxStepUs"
// down towards "MinStepUs", a cruise at top speed in blocks, and the mirror
// image down. The strategies named after acceleration and before
// deceleration run at the two ends of the cruise.
class CStepperRampStrategyCalculatedRamp : public IStepperRampStrategy {
public:
    const char* getClassName() const override { return "CStepperRampStrategyCalculatedRamp"; }
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override { return 1; }
    // Binds the two names, each once and only when given; a name that
    // matches nothing leaves that strategy out.
    void resolveReferences(IStepperRampStrategy& root) override;
    void collectLinks(std::vector<CLink>& links) const override;

    void setStepTimes(std::uint16_t maxStepUs, std::uint16_t minStepUs)
    {
        mMaxStepUs = maxStepUs;
        mMinStepUs = minStepUs;
    }
    void setStrategyNames(const std::string& afterAcceleration, const std::string& beforeDeceleration)
    {
        mNameAfterAcceleration = afterAcceleration;
        mNameBeforeDeceleration = beforeDeceleration;
    }
    const CStepperRampStrategyRef& getAfterAcceleration() const { return mAfterAcceleration; }
    const CStepperRampStrategyRef& getBeforeDeceleration() const { return mBeforeDeceleration; }

private:
    void runNamed(const CStepperRampStrategyRef& strategy, IStepperRampCB& callback) const;

    std::uint16_t mMinStepUs = 1;
    std::uint16_t mMaxStepUs = 1;
    std::string mNameAfterAcceleration;
    std::string mNameBeforeDeceleration;
    CStepperRampStrategyRef mAfterAcceleration;
    CStepperRampStrategyRef mBeforeDeceleration;
};

} // namespace IOPI
