#include "messaging/cmdi/cmdicommands.h"

#include "messaging/cmdi/ccmdabortsession.h"
#include "messaging/cmdi/ccmdcalculatevariable.h"
#include "messaging/cmdi/ccmdcheckvariable.h"
#include "messaging/cmdi/ccmdcopyfile.h"
#include "messaging/cmdi/ccmdfromfile.h"
#include "messaging/cmdi/ccmdfunctiondefine.h"
#include "messaging/cmdi/ccmdlock.h"
#include "messaging/cmdi/ccmdmsg.h"
#include "messaging/cmdi/ccmdobservevariable.h"
#include "messaging/cmdi/ccmdparallel.h"
#include "messaging/cmdi/ccmdsetvariable.h"
#include "messaging/cmdi/ccmdtimetovariable.h"
#include "messaging/cmdi/ccmdvaluemapping.h"
#include "messaging/cmdi/cmdiregistration.h"

namespace CMDI {

// The composite is registered with the module's framework classes
// (registerCommands).
void registerControlFlowCommands()
{
    CCmdParallel::registerCreator();
    CCmdRepeat::registerCreator();
    CCmdTryCatch::registerCreator();
    CCmdConditional::registerCreator();
    CCmdFunctionDefine::registerCreator();
    CCmdFunctionExecute::registerCreator();
    CCmdFromFile::registerCreator();
    CCmdAbortSession::registerCreator();
    CCmdFail::registerCreator();
    CCmdEchoOn::registerCreator();
    CCmdEchoOff::registerCreator();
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

// CCmdWait and CCmdXXXYYY are registered with the module's framework
// classes (registerCommands).
void registerMessageFileCommands()
{
    CCmdMsg::registerCreator();
    CCmdReceiveMsg::registerCreator();
    CCmdReceiveMsgToVariable::registerCreator();
    CCmdCopyFile::registerCreator();
    CCmdGetFreeMemSize::registerCreator();
}

void registerLockCommands() { CCmdLock::registerCreator(); }

void registerScriptCommands()
{
    registerControlFlowCommands();
    registerVariableCommands();
    registerMessageFileCommands();
    registerLockCommands();
}

} // namespace CMDI
