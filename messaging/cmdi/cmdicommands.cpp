#include "messaging/cmdi/cmdicommands.h"

#include "messaging/cmdi/ccmdcalculatevariable.h"
#include "messaging/cmdi/ccmdcheckvariable.h"
#include "messaging/cmdi/ccmdlock.h"
#include "messaging/cmdi/ccmdobservevariable.h"
#include "messaging/cmdi/ccmdsetvariable.h"
#include "messaging/cmdi/ccmdtimetovariable.h"
#include "messaging/cmdi/ccmdvaluemapping.h"

namespace CMDI {

void registerControlFlowCommands()
{
}

void registerVariableCommands()
{
    CCmdSetVariable::registerCreator();
    CCmdIncrementVariable::registerCreator();
    CCmdCalculateVariable::registerCreator();
    CCmdCalculateVariablePermanent::registerCreator();
    CCmdCheckVariable::registerCreator();
    CCmdCompareVariable::registerCreator();
    CCmdCompareVariableIsInRange::registerCreator();
    CCmdValueMapping::registerCreator();
    CCmdMapVariableValues::registerCreator();
    CCmdObserveVariable::registerCreator();
    CCmdWaitVariable::registerCreator();
    CCmdTimeToVariable::registerCreator();
    CCmdSendVariable::registerCreator();
}

void registerMessageFileCommands()
{
}

void registerLockCommands()
{
    CCmdLock::registerCreator();
}

void registerScriptCommands()
{
    registerControlFlowCommands();
    registerVariableCommands();
    registerMessageFileCommands();
    registerLockCommands();
}

} // namespace CMDI
