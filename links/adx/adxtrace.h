#pragma once

#include "trace/tcsi/ctracearea.h"

#include <string>

namespace ADX {

// The trace area of the PC data exchange.
TCSI::CTraceArea& getTraceArea();

// One line with one text on the "ADX" area, when admitted.
void traceText(std::int32_t type, const std::string& text);

} // namespace ADX
