#pragma once

namespace BTIT {

// Enter the module's message classes into the message factory and its
// command into the command factory.
void registerMessages();
void registerCommands();

} // namespace BTIT
