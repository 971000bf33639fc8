/*
 * Passes the Disable flag to the session's context and, for a prohibition, listens for the answer
 * that carries the request's number; a withdrawal succeeds without waiting for one.
 */
#include "drive/umsi/ccmdumsdisablestart.h"

#include "drive/umsi/cumsdisablestartcontext.h"
#include "drive/umsi/cumssessioncontext.h"
#include "messaging/cmdi/ccmdsession.h"

namespace UMSI {

CCmdUMSDisableStart::CCmdUMSDisableStart() { detachFromChannel(); }

void CCmdUMSDisableStart::doExecute()
{
    CUMSDisableStartContext& context = getSessionContext<CUMSDisableStartContext>(*getSession());
    // Attached before the request goes out, which leaves no gap in which the answer finds no
    // receiver.
    attachToChannel();
    mRequestId = static_cast<std::int32_t>(context.setDisabled(mDisable));
    if (!mDisable) {
        detachFromChannel();
        notifySuccessful();
    }
}

void CCmdUMSDisableStart::onMessage(const CMsgUMSDisableStartResult& message)
{
    if (!isRunning() || message.mId != mRequestId)
        return;
    detachFromChannel();
    if (message.mState == 0)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace UMSI
