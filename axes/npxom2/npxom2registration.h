#pragma once

namespace NPXOM2 {

// Enters the thickness trigger into the global class factory.
void registerClasses();

} // namespace NPXOM2
