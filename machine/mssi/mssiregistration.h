#pragma once

namespace MSSI {

// The creators of the package's message classes.
void registerMessages();
// The creators of the package's script commands.
void registerCommands();

} // namespace MSSI
