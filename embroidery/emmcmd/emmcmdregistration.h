#pragma once

namespace EMMCmd {

// Enters the module script commands into the command factory.
void registerCommands();

} // namespace EMMCmd
