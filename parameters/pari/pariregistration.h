#pragma once

namespace PARI {

// The creators of the parameter messages.
void registerMessages();
// The creators of the parameter script commands.
void registerCommands();

} // namespace PARI
