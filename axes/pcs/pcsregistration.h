#pragma once

namespace PCS {

// The nine strategies, each under its variant name in the registry: fabric
// thickness, pressure controller, pressure setting; Constant, Floating,
// Regulation. Once per process.
void registerStrategies();

} // namespace PCS
