/*
 * Sends the request; a zero from send fails the command.
 */
#include "frame/btit/ccmdbtitperformancetest.h"

namespace BTIT {

void CCmdBTITPerformancetest::doExecute()
{
    if (mSender.send(mResolution) == 0) {
        notifyFailed();
        return;
    }
    notifySuccessful();
}

} // namespace BTIT
