#pragma once

namespace MSGI {

// Enters the module's message classes into the message factory; the start-up
// routine calls it before any script is loaded.
void registerMessages();

} // namespace MSGI
