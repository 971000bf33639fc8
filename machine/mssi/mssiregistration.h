#pragma once

namespace MSSI {

// The creators of the package's message classes.
void registerMessages();

} // namespace MSSI
