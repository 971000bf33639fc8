#pragma once

namespace VFMI {

// The creators of the package's message classes.
void registerMessages();

} // namespace VFMI
