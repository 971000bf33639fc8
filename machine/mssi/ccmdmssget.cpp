/*
 * Succeeds at once if the last speed request already matches, otherwise listens and lets onSet or
 * the timeout end the command.
 */
#include "machine/mssi/ccmdmssget.h"

namespace MSSI {

bool CCmdMSSGet::matches(std::int32_t state, std::uint32_t value) const
{
    return state == mState && (mValue < 0 || value == static_cast<std::uint32_t>(mValue));
}

void CCmdMSSGet::doExecute()
{
    if (matches(CMsgMSSSet::getLastState(), CMsgMSSSet::getLastValue())) {
        notifySuccessful();
        return;
    }
    // With a zero timeout the || skips listen(), so no listening starts for a command that ends
    // here.
    if (mTimeoutMs == 0 || !listen()) {
        notifyFailed();
        return;
    }
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdMSSGet::onSet(std::int32_t state, std::uint32_t value, std::uint32_t)
{
    if (isRunning() && matches(state, value))
        succeed();
}

} // namespace MSSI
