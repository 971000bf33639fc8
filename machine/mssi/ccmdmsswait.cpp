/*
 * Checks a condition on the last speed request, then watches later ones and fails at the first
 * that breaks it.
 */
#include "machine/mssi/ccmdmsswait.h"

namespace MSSI {

bool CCmdMSSWait::holds(std::int32_t state, std::uint32_t value) const
{
    const bool valueGiven = mValue >= 0;
    // One match is enough: with State 1 and Value 50, a request 3/50 still holds and 3/20 does
    // not.
    if (mInRange)
        return state == mState || (valueGiven && value == static_cast<std::uint32_t>(mValue));
    return state != mState || (valueGiven && value != static_cast<std::uint32_t>(mValue));
}

void CCmdMSSWait::doExecute()
{
    if (!holds(CMsgMSSSet::getLastState(), CMsgMSSSet::getLastValue())) {
        notifyFailed();
        return;
    }
    // Returns without notifying or listening, so the command stays running and later requests
    // can't fail it.
    if (mTimeoutMs == 0)
        return;
    if (!listen()) {
        notifyFailed();
        return;
    }
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdMSSWait::onSet(std::int32_t state, std::uint32_t value, std::uint32_t)
{
    if (isRunning() && !holds(state, value))
        fail();
}

} // namespace MSSI
