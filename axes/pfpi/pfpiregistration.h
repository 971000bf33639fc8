#pragma once

namespace PFPI {

// Enters the package's messages into the message factory.
void registerMessages();
// Enters the package's script commands into the command factory.
void registerCommands();

} // namespace PFPI
