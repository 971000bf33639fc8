#pragma once

namespace USP {

// The creator of the processor's message class.
void registerMessages();

} // namespace USP
