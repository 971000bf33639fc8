#pragma once

namespace EMMCmdNG {

// Enters the next generation's module script commands into the command
// factory; its send-and-wait commands take their base class names.
void registerCommands();

} // namespace EMMCmdNG
