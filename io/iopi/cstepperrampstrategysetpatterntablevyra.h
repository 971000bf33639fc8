#pragma once

#include "io/iopi/istepperrampstrategy.h"

#include <vector>

namespace IOPI {

// Hands an 8-step coil pattern over as the table of slot "TableIdx".
class CStepperRampStrategySetPatternTableVyra : public IStepperRampStrategy {
public:
    static constexpr std::size_t kPatternSize = 8;

    CStepperRampStrategySetPatternTableVyra() { buildTable(); }

    const char* getClassName() const override { return "CStepperRampStrategySetPatternTableVyra"; }
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override { return 0; }

    // The pattern must have 8 entries.
    void setPattern(std::uint16_t index, const std::vector<std::int32_t>& pattern);
    const std::vector<std::int32_t>& getTable() const { return mTable; }

protected:
    void checkRead(SERI::IInputStreamer& streamer) override;

private:
    void buildTable();

    std::uint16_t mTableIdx = 0;
    std::vector<std::int32_t> mPattern;
    std::vector<std::int32_t> mTable = std::vector<std::int32_t>(kPatternSize, 0);
};

} // namespace IOPI
