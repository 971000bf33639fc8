/*
 * Looks up a sub mode name and hands the id to the script through a session variable, failing
 * early when there is no session or variable context.
 */
#include "frame/symi/ccmdsymgetsubmodestringtoid.h"

#include "frame/symi/erunmodes.h"
#include "messaging/cmdi/ccmdsession.h"
#include "trace/tcsi/tracetypes.h"

namespace SYMI {

void CCmdSYMGetSubModeStringToId::doExecute()
{
    CMDI::CCmdSession* session = getSession();
    CMDI::CCmdSession::CVariableContext* variables = session != nullptr ? session->getVariableContext(true) : nullptr;
    if (variables == nullptr) {
        notifyFailed();
        return;
    }
    const std::int32_t id = findSubModeId(mSubMode);
    if (id < 0)
        trace("SubMode: " + mSubMode + " is not valid SubMode!", TCSI::eTraceError);
    // Set before the outcome is reported, and for unknown names too, so whoever reacts to the end
    // finds the variable already written.
    variables->setVariable(mId, id);
    if (id >= 0)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace SYMI
