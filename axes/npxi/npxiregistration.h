#pragma once

namespace NPXI {

// Enters the package's messages into the message factory.
void registerMessages();

} // namespace NPXI
