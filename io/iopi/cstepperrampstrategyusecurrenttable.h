#pragma once

#include "io/iopi/istepperrampstrategy.h"

namespace IOPI {

// Later steps use the coil-current table of slot "TableIdx".
class CStepperRampStrategyUseCurrentTable : public IStepperRampStrategy {
public:
    const char* getClassName() const override { return "CStepperRampStrategyUseCurrentTable"; }
    void describe(SERI::ISerContext& sink) override;
    // A block of its own: the switch is a block of the callback's list.
    void apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override { return 0; }

    void setTableIdx(std::uint16_t index) { mTableIdx = index; }

private:
    std::uint16_t mTableIdx = 0;
};

} // namespace IOPI
