#pragma once

namespace VCPI {

// The creators of the package's message classes.
void registerMessages();

} // namespace VCPI
