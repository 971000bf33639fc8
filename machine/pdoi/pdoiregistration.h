#pragma once

namespace PDOI {

// Enters the power-down script command into the command factory.
void registerCommands();

} // namespace PDOI
