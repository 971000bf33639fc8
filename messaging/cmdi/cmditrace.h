#pragma once

#include "trace/tcsi/tracetypes.h"

#include <string>

namespace TCSI {
class CTraceArea;
}

namespace CMDI {

// The trace area "CMDI" of the command framework (level Error at start).
// Commands of a session without a trace area of its own trace here too.
TCSI::CTraceArea& getTraceArea();

// One line of text on the area, when it admits the type.
void traceText(TCSI::CTraceArea& area, std::int32_t type, const std::string& text);
inline void traceCmdi(std::int32_t type, const std::string& text) { traceText(getTraceArea(), type, text); }

} // namespace CMDI
