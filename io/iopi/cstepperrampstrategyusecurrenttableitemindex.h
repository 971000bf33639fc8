#pragma once

#include "io/iopi/istepperrampstrategy.h"

namespace IOPI {

// The next step goes to entry "ItemIdx" of the current table.
class CStepperRampStrategyUseCurrentTableItemIndex : public IStepperRampStrategy {
public:
    const char* getClassName() const override { return "CStepperRampStrategyUseCurrentTableItemIndex"; }
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override { return 0; }

    void setItemIdx(std::uint32_t index) { mItemIdx = index; }

private:
    std::uint32_t mItemIdx = 0;
};

} // namespace IOPI
