/*
 * Settles the command at once when the last delivered response or a zero timeout decides it;
 * otherwise it stays attached to the response channel until a match, the timeout or a cancel
 * detaches it.
 */
#include "links/srci/ccmdsrcchecktestresponse.h"

#include "messaging/cmdi/ccmdsession.h"

namespace SRCI {

CCmdSRCCheckTestResponse::CCmdSRCCheckTestResponse() { detachFromChannel(); }

CCmdSRCCheckTestResponse::~CCmdSRCCheckTestResponse() { detachFromChannel(); }

void CCmdSRCCheckTestResponse::onSessionSet()
{
    if (CMDI::CCmdSession* session = getSession(); session != nullptr && session->getThread() != nullptr)
        setThread(session->getThread());
}

void CCmdSRCCheckTestResponse::doExecute()
{
    if (CMsgSRCTestResponse::getLastResponse() == mResponse) {
        notifySuccessful();
        return;
    }
    if (mTimeoutMs == 0) {
        notifyFailed();
        return;
    }
    attachToChannel();
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdSRCCheckTestResponse::onMessage(const CMsgSRCTestResponse& message)
{
    // A response that comes when the command is not running, or one with another value, leaves the
    // wait as it is.
    if (!isRunning() || message.getResponse() != mResponse)
        return;
    // Detached before the result is reported, so no further response reaches a command that has
    // finished.
    detachFromChannel();
    notifySuccessful();
}

void CCmdSRCCheckTestResponse::onTimeout()
{
    detachFromChannel();
    if (isRunning())
        notifyFailed();
}

void CCmdSRCCheckTestResponse::onCancel() { detachFromChannel(); }

} // namespace SRCI
