#include "axes/hsci/hsciregistration.h"

#include "axes/hsci/ccmdhschookposition.h"
#include "axes/hsci/cmsghscgethookposition.h"
#include "axes/hsci/cmsghschookposition.h"

namespace HSCI {

void registerMessages()
{
    CMsgHSCGetHookPosition::registerCreator();
    CMsgHSCHookPosition::registerCreator();
}

void registerCommands()
{
    CCmdHSCHookPositionToVariable::registerCreator();
    CCmdHSCHookPositionToVariablePermanently::registerCreator();
    CCmdHSCStart::registerCreator();
}

} // namespace HSCI
