#pragma once

namespace SRCI {

// Enters the package's message classes into the message factory and its
// command into the command factory; the start-up routine calls them before
// any message is read by name or any script is loaded.
void registerMessages();
void registerCommands();

} // namespace SRCI
