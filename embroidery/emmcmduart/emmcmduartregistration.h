#pragma once

namespace EMMCmdUART {

// Enters the serial move commands into the command factory under the
// names of their base commands.
void registerCommands();

} // namespace EMMCmdUART
