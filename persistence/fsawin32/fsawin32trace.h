#pragma once

#include "trace/tcsi/ctracearea.h"

#include <string>

namespace FSAWin32 {

// The trace area of the PC file-access adapters.
TCSI::CTraceArea& getTraceArea();

// One line with one text on the "FSAWin32" area, when admitted.
void traceText(std::int32_t type, const std::string& text);

} // namespace FSAWin32
