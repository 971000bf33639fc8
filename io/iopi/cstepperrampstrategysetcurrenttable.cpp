#include "io/iopi/cstepperrampstrategysetcurrenttable.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/isercontext.h"

namespace IOPI {

void CStepperRampStrategySetCurrentTable::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleAttribute<std::uint16_t> index("TableIdx", &mTableIdx);
    sink.addSimpleAttribute(index);
    SERI::CSimpleCollection<std::vector<std::int32_t>> table("Table", &mTable);
    sink.addCollection(table);
}

void CStepperRampStrategySetCurrentTable::apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const
{
    if (callback != nullptr)
        callback->setCurrentTable(mTable, mTableIdx, this);
}

void CStepperRampStrategySetCurrentTable::setTable(std::uint16_t index, const std::vector<std::int32_t>& table)
{
    mTableIdx = index;
    mTable = table;
}

} // namespace IOPI
