#pragma once

namespace AODI {

// The creators of the package's message classes.
void registerMessages();

} // namespace AODI
