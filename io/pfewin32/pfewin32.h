#pragma once

namespace PFEWin32 {

// The start-up's set-up of the platform emulator, before any component
// manager exists: the registry store, then the emulator manager, which
// returns once the network is loaded and linked, its IO points and
// "IO_IicDevice" registered. A second creation is a program error.
void createPlatformEmulator();
// The teardown: the emulator, its manager and the registry store.
void destroyPlatformEmulator();

} // namespace PFEWin32
