#pragma once

namespace ASLI {

// Enters the package's messages into the message factory.
void registerMessages();

} // namespace ASLI
