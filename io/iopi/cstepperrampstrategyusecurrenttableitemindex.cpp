#include "io/iopi/cstepperrampstrategyusecurrenttableitemindex.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace IOPI {

void CStepperRampStrategyUseCurrentTableItemIndex::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleAttribute<std::uint32_t> index("ItemIdx", &mItemIdx);
    sink.addSimpleAttribute(index);
}

void CStepperRampStrategyUseCurrentTableItemIndex::apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const
{
    if (callback != nullptr)
        callback->useCurrentTableItem(mItemIdx);
}

} // namespace IOPI
