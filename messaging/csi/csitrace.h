#pragma once

#include "trace/tcsi/ctracearea.h"

#include <string>

namespace CSI {

// The trace area "CSI" of the command-script interpreter.
TCSI::CTraceArea& getTraceArea();

void traceText(std::int32_t type, const std::string& text);

} // namespace CSI
