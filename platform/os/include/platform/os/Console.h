#pragma once

namespace platform::os {

// The console display flag of the start-up: the value "DisplayItems" (DWORD)
// of "Software\Velmora\Zel\PFGWin32" in the current user's registry, created
// as 0 when missing. True when the console stays visible (non-zero); a key
// that cannot be created counts as 0.
bool readConsoleDisplayFlag();

// Hides the windows of this process's console. A terminal is not the
// process's own window on Linux, so there is nothing to hide.
void hideOwnConsoleWindow();

} // namespace platform::os
