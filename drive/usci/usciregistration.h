#pragma once

namespace USCI {

// The creators of the package's message and command classes.
void registerMessages();
void registerCommands();

} // namespace USCI
