#pragma once

namespace WFCI {

// The creators of the package's message classes built so far.
void registerMessages();

} // namespace WFCI
