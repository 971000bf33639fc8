#pragma once

namespace MACI {

// The machine controller's messages that scripts and the service port make
// by name.
void registerMessages();
// Its script commands.
void registerCommands();

} // namespace MACI
