#pragma once

namespace UMSI {

// The creators of the package's message classes.
void registerMessages();
// The creators of the package's script commands built so far.
void registerCommands();

} // namespace UMSI
