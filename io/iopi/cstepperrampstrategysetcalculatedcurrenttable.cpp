#include "io/iopi/cstepperrampstrategysetcalculatedcurrenttable.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace IOPI {

void CStepperRampStrategySetCalculatedCurrentTable::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleAttribute<std::uint16_t> index("TableIdx", &mTableIdx);
    sink.addSimpleAttribute(index);
    SERI::CSimpleAttribute<double> factor("CurrentFactor", &mCurrentFactor);
    sink.addSimpleAttribute(factor);
    SERI::CSimpleAttribute<bool> reverse("ReverseOrder", &mReverseOrder);
    sink.addSimpleAttribute(reverse);
}

void CStepperRampStrategySetCalculatedCurrentTable::checkRead(SERI::IInputStreamer& streamer)
{
    buildTable();
    if (!isValid())
        refuseInput(streamer, "\"CurrentFactor\" must lie in 0...1");
}

void CStepperRampStrategySetCalculatedCurrentTable::setCurrent(
    std::uint16_t index, double currentFactor, bool reverseOrder)
{
    mTableIdx = index;
    mCurrentFactor = currentFactor;
    mReverseOrder = reverseOrder;
    ZEL_ASSERT(isValid());
    buildTable();
}

void CStepperRampStrategySetCalculatedCurrentTable::buildTable()
{
    // A factor outside 0…1 builds the nearest table, so that the magnitudes
    // stay 8-bit.
    const double factor = std::isnan(mCurrentFactor) ? 0.0 : std::clamp(mCurrentFactor, 0.0, 1.0);
    for (std::size_t k = 0; k < kSteps; ++k) {
        const std::size_t index = mReverseOrder ? (kSteps - k) % kSteps : k;
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(index) / static_cast<double>(kSteps);
        const auto a = static_cast<std::int32_t>(std::cos(angle) * factor * 255.0);
        const auto b = static_cast<std::int32_t>(std::sin(angle) * factor * 255.0);
        std::uint32_t word = static_cast<std::uint32_t>(std::abs(a) & 0xFF) << 24
            | static_cast<std::uint32_t>(std::abs(b) & 0xFF) << 16;
        if (a < 0)
            word |= 0x80;
        else if (a == 0)
            word |= 0x40;
        if (b < 0)
            word |= 0x08;
        else if (b == 0)
            word |= 0x04;
        mTable[k] = static_cast<std::int32_t>(word);
    }
}

void CStepperRampStrategySetCalculatedCurrentTable::apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const
{
    if (callback != nullptr)
        callback->setCurrentTable(mTable, mTableIdx, this);
}

} // namespace IOPI
