#pragma once

#include <string>

namespace EBYI {

// The module bytes as the link's messages trace them: the first byte as
// "[ACK]", "[NACK]", a printable letter or hexadecimal, the others in
// hexadecimal, at most 66 of them followed by the total.
std::string formatModuleBytes(const std::string& bytes);

} // namespace EBYI
