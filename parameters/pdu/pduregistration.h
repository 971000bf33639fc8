#pragma once

namespace PDU {

// Enters the adjustment and step tables and their rows into the global
// class factory.
void registerClasses();

} // namespace PDU
