#include "io/iopi/cstepperrampstrategyusecurrenttable.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace IOPI {

void CStepperRampStrategyUseCurrentTable::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleAttribute<std::uint16_t> index("TableIdx", &mTableIdx);
    sink.addSimpleAttribute(index);
}

void CStepperRampStrategyUseCurrentTable::apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const
{
    if (callback == nullptr)
        return;
    callback->beginBlock(1);
    callback->useCurrentTable(mTableIdx);
    callback->endBlock();
}

} // namespace IOPI
