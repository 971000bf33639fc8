#pragma once

#include "io/iopi/istepperrampstrategy.h"

#include <vector>

namespace IOPI {

// A 16-step coil-current table of the OM2 drives: per step the levels of
// coil A and coil B, each −3…3, coded into one word.
class CStepperRampStrategySetCurrentTableOM2 : public IStepperRampStrategy {
public:
    static constexpr std::size_t kSteps = 16;

    CStepperRampStrategySetCurrentTableOM2() { buildTable(); }

    const char* getClassName() const override { return "CStepperRampStrategySetCurrentTableOM2"; }
    void describe(SERI::ISerContext& sink) override;
    void apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const override;
    std::int32_t getMinSteps() const override { return 0; }

    // 16 levels of −3…3 per coil.
    void setCoils(std::uint16_t index, const std::vector<std::int32_t>& coilA, const std::vector<std::int32_t>& coilB);
    const std::vector<std::int32_t>& getTable() const { return mTable; }

    // The code of one coil level; −1 outside −3…3.
    static std::int32_t codeOf(std::int32_t level);

protected:
    void checkRead(SERI::IInputStreamer& streamer) override;

private:
    bool isValid() const;
    void buildTable();

    std::uint16_t mTableIdx = 0;
    std::vector<std::int32_t> mCoilA;
    std::vector<std::int32_t> mCoilB;
    std::vector<std::int32_t> mTable = std::vector<std::int32_t>(kSteps, 0);
};

} // namespace IOPI
