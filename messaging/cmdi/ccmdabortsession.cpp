#include "messaging/cmdi/ccmdabortsession.h"

#include "messaging/cmdi/icmdsessioncb.h"
#include "trace/tcsi/ctracearea.h"

namespace CMDI {

void CCmdAbortSession::doExecute()
{
    CCmdSession* session = getSession();
    if (session == nullptr) {
        notifyFailed();
        return;
    }
    // The owner cancels this command with the rest of the tree.
    if (ICmdSessionCB* owner = session->getSessionCB())
        owner->abortSession();
}

void CCmdEchoOn::doExecute()
{
    TCSI::CTraceArea* area = getSession()->getTraceArea();
    if (area == nullptr) {
        notifyFailed();
        return;
    }
    area->setLevel(mLevel);
    notifySuccessful();
}

void CCmdEchoOff::doExecute()
{
    TCSI::CTraceArea* area = getSession()->getTraceArea();
    if (area == nullptr) {
        notifyFailed();
        return;
    }
    area->setLevel(area->getDefaultLevel());
    notifySuccessful();
}

} // namespace CMDI
