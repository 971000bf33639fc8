#include "io/uhdi/isteppercmdexecutor.h"

#include "io/uhdi/isteppercmd.h"
#include "trace/tcsi/tcsiassert.h"

namespace UHDI {

void IStepperCmdExecutor::setMotionStrategy(const IOPI::CStepperRampStrategyRef&)
{
    ZEL_ASSERT(false);
}

void IStepperCmdExecutor::abortMotion(IStepperCmd& command)
{
    IStepperCmdExecutorCB* face = &command;
    mPendingCB.compare_exchange_strong(face, nullptr, std::memory_order_acq_rel);
}

} // namespace UHDI
