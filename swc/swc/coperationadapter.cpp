/*
 * Passes a fired key function on to the adapter's input operation; a null operation asserts at
 * construction and makes execute() do nothing.
 */
#include "swc/swc/coperationadapter.h"

#include "frame/ossi/ossiassert.h"
#include "swc/swc/cinoperation.h"

namespace SWC {

COperationAdapter::COperationAdapter(const char* name, CInOperation* operation, std::int32_t functionId)
    : mFunctionId(functionId)
    , mName(name)
    , mOperation(operation)
{
    ZEL_ASSERT(operation != nullptr);
}

void COperationAdapter::execute()
{
    if (mOperation != nullptr)
        mOperation->execute();
}

} // namespace SWC
