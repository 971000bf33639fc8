#include "io/iopi/cstepperramptraversingtimecalculator.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/iopitrace.h"
#include "trace/tcsi/ctracearea.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace IOPI {

void CStepperRampTraversingTimeCalculator::calculate(CStepperRampStrategyRef strategy, std::int32_t maxSteps)
{
    ZEL_ASSERT(strategy);
    mWorstCase.assign(1, 0);
    mExact.assign(1, 0);
    if (!strategy)
        return;
    const std::int64_t n = std::min<std::int64_t>(std::abs(static_cast<std::int64_t>(maxSteps)), INT32_MAX);
    mWorstCase.reserve(static_cast<std::size_t>(n) + 1);
    mExact.reserve(static_cast<std::size_t>(n) + 1);
    std::int32_t worst = 0;
    for (std::int64_t k = 1; k <= n; ++k) {
        auto steps = static_cast<std::int32_t>(k);
        std::int32_t timeUs = 0;
        strategy->apply(steps, timeUs, nullptr);
        const std::int32_t time = -timeUs;
        worst = std::max(worst, time);
        mExact.push_back(time);
        mWorstCase.push_back(worst);
    }
    strategy.reset();
}

std::int32_t CStepperRampTraversingTimeCalculator::lookUp(
    const std::vector<std::int32_t>& table, std::int32_t steps) const
{
    ZEL_ASSERT(!table.empty());
    if (table.empty())
        return 0;
    const std::int64_t index = std::abs(static_cast<std::int64_t>(steps));
    if (index < static_cast<std::int64_t>(table.size()))
        return table[static_cast<std::size_t>(index)];
    TCSI::CTraceArea& area = getTraceArea();
    if (area.isEnabled(TCSI::eTraceError)) {
        TCSI::TTraceLine line = area.openLine(TCSI::eTraceError, TCSI::eKindDefault);
        line->writeText(" More steps then calculated! Steps: ")
            .writeLong(static_cast<std::int32_t>(std::min<std::int64_t>(index, INT32_MAX)))
            .writeText(" MaxSteps: ")
            .writeLong(static_cast<std::int32_t>(table.size()));
    }
    return table.back();
}

std::int32_t CStepperRampTraversingTimeCalculator::getWorstCaseTime(std::int32_t steps) const
{
    return lookUp(mWorstCase, steps);
}

std::int32_t CStepperRampTraversingTimeCalculator::getExactTime(std::int32_t steps) const
{
    return lookUp(mExact, steps);
}

} // namespace IOPI
