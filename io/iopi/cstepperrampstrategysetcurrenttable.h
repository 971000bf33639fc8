#pragma once

#include "io/iopi/istepperrampstrategy.h"

#include <vector>

namespace IOPI {

// Hands the coil-current table "Table" over for slot "TableIdx".
class CStepperRampStrategySetCurrentTable : public IStepperRampStrategy {
public:
    const char* getClassName() const override { return "CStepperRampStrategySetCurrentTable"; }
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override { return 0; }

    void setTable(std::uint16_t index, const std::vector<std::int32_t>& table);
    const std::vector<std::int32_t>& getTable() const { return mTable; }

private:
    std::uint16_t mTableIdx = 0;
    std::vector<std::int32_t> mTable;
};

} // namespace IOPI
