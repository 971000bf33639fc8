#pragma once

namespace IOPI {

// The creators of the package's message classes.
void registerMessages();
// Every ramp-strategy class with the class factory, once per process.
void registerClasses();

} // namespace IOPI
