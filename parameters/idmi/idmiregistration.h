#pragma once

namespace IDMI {

// The creators of the serial number's message and command.
void registerMessages();
void registerCommands();

} // namespace IDMI
