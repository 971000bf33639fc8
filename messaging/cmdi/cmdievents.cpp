#include "messaging/cmdi/cmdievents.h"

#include "messaging/cmdi/cmditrace.h"
#include "messaging/cmdi/cmsgcmdoutput.h"

namespace CMDI {

namespace {

    // The module's static objects, in their registration order: the output
    // message's pool and channel, the event pools, then the trace area.
    struct CModuleStatics {
        CModuleStatics()
        {
            CMsgCMDOutput::channel();
            evCMDICancelTimeout::getPool();
            evCMDIDoExecute::getPool();
            evCMDILock::getPool();
            evCMDISetSessionVariable::getPool();
            evCMDITerminate::getPool();
            evCMDIWaitForTimeout::getPool();
            getTraceArea();
            evCMDINotifySuccessful::getPool();
            evCMDINotifyFailed::getPool();
        }
    };

    const CModuleStatics gStatics;

} // namespace

} // namespace CMDI
