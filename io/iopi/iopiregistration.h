#pragma once

namespace IOPI {

// The creators of the package's message classes.
void registerMessages();
// The IO script commands with the command factory.
void registerCommands();
// Every ramp-strategy class with the class factory, once per process.
void registerClasses();

} // namespace IOPI
