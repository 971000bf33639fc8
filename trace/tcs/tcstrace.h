#pragma once

#include "trace/tcsi/ctracearea.h"

#include <string>

namespace TCS {

// The trace area of the trace control module.
TCSI::CTraceArea& getTraceArea();

// One line with one text on the "TCS" area, kind Default, when admitted.
void traceText(std::int32_t type, const std::string& text);

} // namespace TCS
