#pragma once

namespace CMDI {

// Enter the command classes of control flow, variables, messages, files and
// locks into the command factory; the start-up routine calls them before
// any script is loaded.
void registerControlFlowCommands();
void registerVariableCommands();
void registerMessageFileCommands();
void registerLockCommands();
// All four.
void registerScriptCommands();

} // namespace CMDI
