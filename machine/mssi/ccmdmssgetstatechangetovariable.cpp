/*
 * Remembers the state at the start, then waits for a request whose state differs and stores that
 * state and its sequence number in session variables.
 */
#include "machine/mssi/ccmdmssgetstatechangetovariable.h"

namespace MSSI {

void CCmdMSSGetStateChangeToVariable::doExecute()
{
    mRemembered = CMsgMSSSet::getLastState();
    if (mTimeoutMs == 0 || !listen()) {
        notifyFailed();
        return;
    }
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdMSSGetStateChangeToVariable::onSet(std::int32_t state, std::uint32_t, std::uint32_t id)
{
    // A request that changes just the value doesn't count. After Deactivate (5), an Activate
    // numbered 17 stores 4 and 17.
    if (!isRunning() || state == mRemembered)
        return;
    CMDI::CCmdSession::CVariableContext* variables = getSession()->getVariableContext(true);
    if (variables == nullptr) {
        fail();
        return;
    }
    variables->setVariable(mState, static_cast<double>(state));
    variables->setVariable(mId, static_cast<double>(id));
    succeed();
}

} // namespace MSSI
