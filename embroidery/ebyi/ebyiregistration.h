#pragma once

namespace EBYI {

// Enters the embroidery messages built so far into the message factory.
void registerMessages();

} // namespace EBYI
