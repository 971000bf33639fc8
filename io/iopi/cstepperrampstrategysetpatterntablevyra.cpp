#include "io/iopi/cstepperrampstrategysetpatterntablevyra.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/isercontext.h"

#include <algorithm>

namespace IOPI {

void CStepperRampStrategySetPatternTableVyra::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleAttribute<std::uint16_t> index("TableIdx", &mTableIdx);
    sink.addSimpleAttribute(index);
    SERI::CSimpleCollection<std::vector<std::int32_t>> pattern("Pattern", &mPattern);
    sink.addCollection(pattern);
}

void CStepperRampStrategySetPatternTableVyra::checkRead(SERI::IInputStreamer& streamer)
{
    buildTable();
    if (mPattern.size() != kPatternSize)
        refuseInput(streamer, "\"Pattern\" needs 8 entries");
}

void CStepperRampStrategySetPatternTableVyra::setPattern(std::uint16_t index, const std::vector<std::int32_t>& pattern)
{
    ZEL_ASSERT(pattern.size() == kPatternSize);
    mTableIdx = index;
    mPattern = pattern;
    buildTable();
}

void CStepperRampStrategySetPatternTableVyra::buildTable()
{
    // A pattern of another size fills what it has; the rest stays 0.
    std::fill(mTable.begin(), mTable.end(), 0);
    std::copy_n(mPattern.begin(), std::min(mPattern.size(), kPatternSize), mTable.begin());
}

void CStepperRampStrategySetPatternTableVyra::apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const
{
    if (callback != nullptr)
        callback->setCurrentTable(mTable, mTableIdx, this);
}

} // namespace IOPI
