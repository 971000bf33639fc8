/*
 * Sends State as the answer through the session's context, which supplies the request's Id;
 * without a session the command fails.
 */
#include "machine/mssi/ccmdmssresult.h"

#include "machine/mssi/cmsscmdcontext.h"

namespace MSSI {

void CCmdMSSResult::doExecute()
{
    CMSSCmdContext* context = CMSSCmdContext::of(getSession());
    if (context == nullptr) {
        notifyFailed();
        return;
    }
    context->sendResult(mState);
    notifySuccessful();
}

} // namespace MSSI
