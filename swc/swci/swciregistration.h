#pragma once

namespace SWCI {

// Enters the package's messages that can be made by name into the message
// factory.
void registerMessages();

} // namespace SWCI
