#pragma once

#include "io/iopi/istepperrampstrategy.h"

#include <vector>

namespace IOPI {

// How long a move of n steps takes under a strategy: exactly, and at worst
// for any move of up to n steps.
class CStepperRampTraversingTimeCalculator {
public:
    virtual ~CStepperRampTraversingTimeCalculator() = default;
    // Entry |steps|; beyond the table the last entry, traced as an error.
    virtual std::int32_t getWorstCaseTime(std::int32_t steps) const;
    virtual std::int32_t getExactTime(std::int32_t steps) const;

    // Both tables for 0 … |maxSteps|; the strategy is let go at the end.
    void calculate(CStepperRampStrategyRef strategy, std::int32_t maxSteps);
    std::size_t getSize() const { return mExact.size(); }

private:
    std::int32_t lookUp(const std::vector<std::int32_t>& table, std::int32_t steps) const;

    std::vector<std::int32_t> mWorstCase;
    std::vector<std::int32_t> mExact;
};

} // namespace IOPI
