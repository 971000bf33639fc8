#pragma once

namespace UFYI {

// Enters the package's messages into the message factory.
void registerMessages();

} // namespace UFYI
