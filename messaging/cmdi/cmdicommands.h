#pragma once

namespace CMDI {

// Enter the command classes of control flow, variables, messages, files and
// locks into the command factory; registerScriptCommands (cmdiregistration.h)
// calls all four.
void registerControlFlowCommands();
void registerVariableCommands();
void registerMessageFileCommands();
void registerLockCommands();

} // namespace CMDI
