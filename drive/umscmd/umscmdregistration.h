#pragma once

namespace UMSCmd {

// The creators of the main-shaft script commands that read parameters or
// the system mode.
void registerCommands();

} // namespace UMSCmd
