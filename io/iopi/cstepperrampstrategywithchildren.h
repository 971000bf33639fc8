#pragma once

#include "io/iopi/istepperrampstrategy.h"

#include <vector>

namespace IOPI {

// A strategy made of child strategies, walked one after the other: each
// child sees the steps still to move less what its later siblings need.
class CStepperRampStrategyWithChildren : public IStepperRampStrategy {
public:
    CStepperRampStrategyWithChildren() = default;
    ~CStepperRampStrategyWithChildren() override = default;

    const char* getClassName() const override { return "CStepperRampStrategyWithChildren"; }
    // "Strategies": the children, each an "Element"; a read appends them.
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override;
    void resolveReferences(IStepperRampStrategy& root) override;
    CStepperRampStrategyRef findStrategy(const std::string& name) override;
    void collectLinks(std::vector<CLink>& links) const override;

    void addChild(const CStepperRampStrategyRef& child);
    void removeAllChildren() { mChildren.clear(); }
    const std::vector<CStepperRampStrategyRef>& getChildren() const { return mChildren; }

protected:
    // The composite walk of the children.
    void applyChildren(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const;

private:
    std::vector<CStepperRampStrategyRef> mChildren;
};

} // namespace IOPI
