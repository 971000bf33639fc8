#pragma once

namespace EXMI {

// Enters the package's message classes into the message factory; the
// start-up routine calls it before any script is loaded.
void registerMessages();

} // namespace EXMI
