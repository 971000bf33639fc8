/*
 * Enters the creators of the test messages and of the check command into their factories; a
 * further class needs its own call here to be created by name.
 */
#include "links/srci/srciregistration.h"

#include "links/srci/ccmdsrcchecktestresponse.h"
#include "links/srci/cmsgsrcproductionteststatus.h"
#include "links/srci/cmsgsrctestcommand.h"
#include "links/srci/cmsgsrctestresponse.h"
#include "links/srci/cmsgsrctestuserconfirmed.h"

namespace SRCI {

void registerMessages()
{
    CMsgSRCTestCommand::registerCreator();
    CMsgSRCTestResponse::registerCreator();
    CMsgSRCTestUserConfirmed::registerCreator();
    CMsgSRCProductionTestStatus::registerCreator();
}

void registerCommands() { CCmdSRCCheckTestResponse::registerCreator(); }

} // namespace SRCI
