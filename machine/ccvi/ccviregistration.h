#pragma once

namespace CCVI {

// The creators of the package's message classes.
void registerMessages();
// The creators of its script commands.
void registerCommands();

} // namespace CCVI
