#include "drive/ussi/ussiregistration.h"

#include "drive/ussi/ccmdusscheckset.h"
#include "drive/ussi/ccmdusscheckstate.h"
#include "drive/ussi/cmsgussset.h"
#include "drive/ussi/cmsgussstate.h"

namespace USSI {

void registerMessages()
{
    CMsgUSSSet::registerCreator();
    CMsgUSSState::registerCreator();
}

void registerCommands()
{
    CCmdUSSCheckSet::registerCreator();
    CCmdUSSCheckState::registerCreator();
}

} // namespace USSI
