#pragma once

namespace EBYI {

// Enters the embroidery messages into the message factory.
void registerMessages();
// Enters the embroidery script commands into the command factory.
void registerCommands();

} // namespace EBYI
