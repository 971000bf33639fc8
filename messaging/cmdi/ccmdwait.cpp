#include "messaging/cmdi/ccmdwait.h"

namespace CMDI {

void CCmdWait::doExecute()
{
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
    else if (mTimeoutMs == 0)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace CMDI
