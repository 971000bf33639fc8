#pragma once

#include "trace/tcsi/tracetypes.h"

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace USP {

// The trace area "USP" of the element model and the processor (level
// Warning at start).
TCSI::CTraceArea& getTraceArea();

// One line of text on the area, when it admits the type.
void traceText(std::int32_t type, const std::string& text);
// The same as a line of the given kind (processing and the others).
void traceText(std::int32_t type, std::int32_t kind, const std::string& text);

// A call the program should not make: the text as an Error line, then the
// assertion report of source and line. The caller goes on with its neutral
// answer.
void reportMisuse(const std::string& text, const char* source, std::int32_t line);

} // namespace USP
