#pragma once

namespace UMSI {

// The creators of the package's message classes built so far.
void registerMessages();

} // namespace UMSI
