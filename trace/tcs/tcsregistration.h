#pragma once

namespace TCS {

// Enters the module's message classes into the message factory by class
// name, so that a PC or a script can send them by name.
void registerMessages();

// Enters the module's script commands into the command factory.
void registerCommands();

} // namespace TCS
