#pragma once

namespace CMDI {

// Enters the module's command classes into the command factory and its
// message classes into the message factory; the start-up routine calls them
// before any script is loaded.
void registerCommands();
void registerMessages();
// The commands of control flow, variables, messages, files and locks.
void registerScriptCommands();
// The trace and log commands.
void registerTraceCommands();

} // namespace CMDI
