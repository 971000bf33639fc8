#pragma once

namespace PFPControlNG1 {

// The process-wide control-unit factory.
void registerControlFactory();

} // namespace PFPControlNG1
