#pragma once

namespace TCS {

// Enters the module's message classes into the message factory by class
// name, so that a PC or a script can send them by name.
void registerMessages();

} // namespace TCS
