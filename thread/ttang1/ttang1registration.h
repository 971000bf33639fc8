#pragma once

namespace TTANG1 {

// Enters the regulation's classes into the global class factory; names
// already there stay. Made by name they carry their settings only: the
// regulation's own list makes its commands with the configuration.
void registerClasses();

} // namespace TTANG1
