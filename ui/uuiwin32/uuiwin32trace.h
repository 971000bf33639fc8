#pragma once

#include "trace/tcsi/ctracearea.h"

#include <string>

namespace UUIWin32 {

// The trace area of the screen window.
TCSI::CTraceArea& getTraceArea();

// One line with one text on the "UUIWin32" area, when admitted.
void traceText(std::int32_t type, const std::string& text);

} // namespace UUIWin32
