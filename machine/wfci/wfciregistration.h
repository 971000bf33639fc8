#pragma once

namespace WFCI {

// The creators of the package's message classes.
void registerMessages();

} // namespace WFCI
