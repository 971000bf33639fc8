#pragma once

namespace UMSI {

// The creators of the package's message classes.
void registerMessages();

} // namespace UMSI
