#pragma once

#include "trace/tcsi/ctracearea.h"

#include <string>

namespace PLA {

// The trace area of persistence.
TCSI::CTraceArea& getTraceArea();

// One line with one text on the "PLA" area, when admitted.
void traceText(std::int32_t type, const std::string& text);

} // namespace PLA
