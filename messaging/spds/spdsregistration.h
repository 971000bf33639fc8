#pragma once

namespace SPDS {

// The creators of the package's message classes.
void registerMessages();

} // namespace SPDS
