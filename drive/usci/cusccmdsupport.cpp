/*
 * Finds the control a command works on by way of its session's thread, so a command reaches only
 * the control created for that thread.
 */
#include "drive/usci/cusccmdsupport.h"

#include "drive/usci/iuppershaftcontrolmgr.h"
#include "messaging/cmdi/ccmdsession.h"
#include "trace/tcsi/tracetypes.h"

namespace USCI {

IUpperShaftControl* findControl(CMDI::ICmd& command)
{
    IUpperShaftControlMGR* manager = IUpperShaftControlMGR::getInstance();
    CMDI::CCmdSession* session = command.getSession();
    // A missing manager or session ends in the same null and error line.
    IUpperShaftControl* control
        = manager != nullptr && session != nullptr ? manager->getControl(session->getThread()) : nullptr;
    if (control == nullptr)
        command.trace("no upper-shaft control for this session", TCSI::eTraceError);
    return control;
}

} // namespace USCI
