#pragma once

namespace NBCI {

// Enters the package's messages into the message factory.
void registerMessages();
// Enters the package's script command into the command factory.
void registerCommands();

} // namespace NBCI
