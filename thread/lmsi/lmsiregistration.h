#pragma once

namespace LMSI {

// Enters the package's messages into the message factory.
void registerMessages();

} // namespace LMSI
