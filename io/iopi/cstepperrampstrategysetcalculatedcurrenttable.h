#pragma once

#include "io/iopi/istepperrampstrategy.h"

#include <vector>

namespace IOPI {

// A 32-step sine and cosine coil-current table scaled by "CurrentFactor"
// (0…1), optionally walked the other way round.
class CStepperRampStrategySetCalculatedCurrentTable : public IStepperRampStrategy {
public:
    static constexpr std::size_t kSteps = 32;

    CStepperRampStrategySetCalculatedCurrentTable() { buildTable(); }

    const char* getClassName() const override { return "CStepperRampStrategySetCalculatedCurrentTable"; }
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override { return 0; }
    double getCurrentFactor() const override { return mCurrentFactor; }
    bool isReverseOrder() const override { return mReverseOrder; }

    // The factor must lie in 0…1.
    void setCurrent(std::uint16_t index, double currentFactor, bool reverseOrder);
    const std::vector<std::int32_t>& getTable() const { return mTable; }

protected:
    void checkRead(SERI::IInputStreamer& streamer) override;

private:
    bool isValid() const { return mCurrentFactor >= 0.0 && mCurrentFactor <= 1.0; }
    void buildTable();

    std::uint16_t mTableIdx = 0;
    double mCurrentFactor = 1.0;
    bool mReverseOrder = false;
    std::vector<std::int32_t> mTable = std::vector<std::int32_t>(kSteps, 0);
};

} // namespace IOPI
