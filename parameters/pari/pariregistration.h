#pragma once

namespace PARI {

// The creators of the parameter messages.
void registerMessages();

} // namespace PARI
