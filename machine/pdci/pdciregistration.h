#pragma once

namespace PDCI {

// The creators of the package's message classes.
void registerMessages();

} // namespace PDCI
