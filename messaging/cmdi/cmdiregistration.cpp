#include "messaging/cmdi/cmdiregistration.h"

#include "messaging/cmdi/ccmdcomposite.h"
#include "messaging/cmdi/ccmdwait.h"
#include "messaging/cmdi/ccmdxxxyyy.h"
#include "messaging/cmdi/cmsgcmdoutput.h"

namespace CMDI {

void registerCommands()
{
    CCmdComposite::registerCreator();
    CCmdWait::registerCreator();
    CCmdXXXYYY::registerCreator();
}

void registerMessages() { CMsgCMDOutput::registerCreator(); }

} // namespace CMDI
