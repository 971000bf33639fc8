#pragma once

namespace SMXI {

// The creators of the package's message classes.
void registerMessages();

} // namespace SMXI
