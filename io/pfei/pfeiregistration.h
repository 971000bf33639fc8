#pragma once

namespace PFEI {

// Enters the creators of the item messages with the message factory.
void registerMessages();

} // namespace PFEI
