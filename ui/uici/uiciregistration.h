#pragma once

namespace UICI {

// Enters the UI's message classes into the message factory and its script
// commands into the command factory; the start-up routine calls them before
// any message is read by name or any script is loaded.
void registerMessages();
void registerCommands();

} // namespace UICI
