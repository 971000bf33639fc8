#pragma once

namespace platform::os {

// Blocks the calling thread until the process receives SIGINT or SIGTERM.
// Returns the signal number. Installs its handlers on the first call.
int waitForTerminationSignal();

// Installs those handlers now: a signal from here on waits for
// waitForTerminationSignal instead of ending the process.
void catchTerminationSignals();

// Makes a pending or future waitForTerminationSignal return, as a signal would.
void requestTermination();

} // namespace platform::os
