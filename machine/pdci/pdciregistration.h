#pragma once

namespace PDCI {

// The creators of the package's message classes.
void registerMessages();
// The click command's creator.
void registerCommands();

} // namespace PDCI
