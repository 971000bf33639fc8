#pragma once

namespace MIEI {

// The creators of the package's message classes.
void registerMessages();

} // namespace MIEI
