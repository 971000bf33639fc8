#pragma once

namespace VFM {

// The creators of the package's script commands.
void registerCommands();

} // namespace VFM
