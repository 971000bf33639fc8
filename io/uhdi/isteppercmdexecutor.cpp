/*
 * Defaults for executors: setting a strategy is reported as an assertion, and a motion is given up
 * by clearing its pending callback.
 */
#include "io/uhdi/isteppercmdexecutor.h"

#include "frame/ossi/ossiassert.h"
#include "io/uhdi/isteppercmd.h"

namespace UHDI {

void IStepperCmdExecutor::setMotionStrategy(const IOPI::CStepperRampStrategyRef&)
{
    OSSI::assertFailed("uhdi/isteppercmdexecutor", 40);
}

void IStepperCmdExecutor::abortMotion(IStepperCmd& command)
{
    IStepperCmdExecutorCB* face = &command;
    // Clears the entry only if it is this command's; a plain store would also drop another
    // command's callback.
    mPendingCB.compare_exchange_strong(face, nullptr, std::memory_order_acq_rel);
}

} // namespace UHDI
