#pragma once

namespace SWC {

// Enters the sewing controller's script commands into the command factory.
void registerCommands();

} // namespace SWC
