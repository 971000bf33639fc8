#pragma once

namespace ASL {

// Enters the stitch-length range into the global class factory.
void registerClasses();

} // namespace ASL
