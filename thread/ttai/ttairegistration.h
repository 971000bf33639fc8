#pragma once

namespace TTAI {

// Enters the thread-tension messages built so far into the message factory.
void registerMessages();

} // namespace TTAI
