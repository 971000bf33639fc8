#pragma once

namespace SYMI {

// Enters the package's command classes into the command factory; the
// start-up routine calls it before any script is loaded.
void registerCommands();

} // namespace SYMI
