#pragma once

namespace FFXI {

// Enters the package's messages into the message factory.
void registerMessages();

} // namespace FFXI
