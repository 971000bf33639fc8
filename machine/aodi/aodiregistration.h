#pragma once

namespace AODI {

// The creators of the package's message classes built so far.
void registerMessages();

} // namespace AODI
