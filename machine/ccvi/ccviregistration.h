#pragma once

namespace CCVI {

// The creators of the package's message classes built so far.
void registerMessages();

} // namespace CCVI
