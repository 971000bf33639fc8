/*
 * Creates or releases the upper-shaft control for the session's thread and reports the result as
 * the command's success or failure.
 */
#include "drive/usci/ccmduscgetcontrol.h"

#include "drive/usci/iuppershaftcontrolmgr.h"
#include "trace/tcsi/tracetypes.h"

#include <string>

namespace USCI {

void CCmdUSCGetControl::doExecute()
{
    IUpperShaftControlMGR* manager = IUpperShaftControlMGR::getInstance();
    if (manager == nullptr) {
        trace("no upper-shaft control manager", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    OMThread* context = getSession()->getThread();
    bool done = false;
    // The default 1 asks for eControlEmbroidery, while -1 releases. A null control, for instance
    // because one already exists, counts as failure.
    if (mControlType >= 0)
        done = manager->createControl(mControlType, context) != nullptr;
    else
        done = manager->releaseControl(context);
    if (done) {
        notifySuccessful();
        return;
    }
    trace("ControlType " + std::to_string(mControlType) + " failed", TCSI::eTraceError);
    notifyFailed();
}

} // namespace USCI
