#pragma once

namespace KICI {

// The creators of the package's message classes built so far.
void registerMessages();

} // namespace KICI
