#pragma once

// What the IO script commands share: finding their point, numbers that a
// script gives as a variable name or an integer, and the session's
// variables.

#include "io/iopi/iiopointmgr.h"

#include <cstdint>
#include <string>

namespace CMDI {
class ICmd;
}

namespace IOPI {

// The point of that name when a registry exists and knows it; nothing is
// traced for a missing one.
IIOPoint* findIOPoint(const std::string& name);

// The point of that name, asked without a check first (an unknown name
// gives the registry's warning).
IIOPoint* lookUpIOPoint(const std::string& name);

// startup, then enable; the answers do not matter to the commands.
void startAndEnable(IIOPoint* point);

// The text read as an integer in the notation of the C library's
// conversion with automatic base (leading blanks and a sign allowed,
// trailing text ignored); false when it holds no number. Values beyond
// 32 bits are kept at the nearest limit.
bool parseInteger(const std::string& text, std::int32_t& value);

// The session variable of that name truncated toward zero, else the text
// as an integer; false when it is neither.
bool variableOrInteger(CMDI::ICmd& command, const std::string& text, std::int32_t& value);

// Writes the session variable, making the session's variables when missing.
void setSessionVariable(CMDI::ICmd& command, const std::string& name, double value);

} // namespace IOPI
