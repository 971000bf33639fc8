#pragma once

#include "io/iopi/istepperrampstrategy.h"

#include <string>

namespace IOPI {

// Stands for the strategy named "RealStrategyName" elsewhere in the tree.
class CStepperRampStrategyProxy : public IStepperRampStrategy {
public:
    const char* getClassName() const override { return "CStepperRampStrategyProxy"; }
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override;
    // Looks the name up once, while unbound; a strategy that leads back to
    // the proxy is not bound.
    void resolveReferences(IStepperRampStrategy& root) override;
    CStepperRampStrategyRef findStrategy(const std::string& name) override;
    void collectLinks(std::vector<CLink>& links) const override;

    void setRealStrategyName(const std::string& name) { mRealStrategyName = name; }
    const CStepperRampStrategyRef& getRealStrategy() const { return mRealStrategy; }

private:
    std::string mRealStrategyName;
    CStepperRampStrategyRef mRealStrategy;
};

} // namespace IOPI
