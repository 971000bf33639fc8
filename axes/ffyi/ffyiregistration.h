#pragma once

namespace FFYI {

// Enters the package's messages into the message factory.
void registerMessages();

} // namespace FFYI
