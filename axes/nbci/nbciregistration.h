#pragma once

namespace NBCI {

// Enters the package's messages into the message factory.
void registerMessages();

} // namespace NBCI
