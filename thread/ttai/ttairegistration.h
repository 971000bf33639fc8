#pragma once

namespace TTAI {

// Enters the thread-tension messages into the message factory.
void registerMessages();
// Enters the tension stepper's script commands into the command factory.
void registerCommands();

} // namespace TTAI
