#pragma once

namespace USSI {

// The creators of the package's message and command classes.
void registerMessages();
void registerCommands();

} // namespace USSI
