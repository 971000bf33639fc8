#pragma once

#include "trace/tcsi/ctracearea.h"

namespace MGC {

// The trace area "MGC" of the message controller.
TCSI::CTraceArea& getTraceArea();

void traceError(const char* text, const std::string& detail);

} // namespace MGC
