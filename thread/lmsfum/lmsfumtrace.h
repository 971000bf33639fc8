#pragma once

#include "trace/tcsi/ctracearea.h"

namespace LMSFum {

// The trace area "LMS" of the length measurement.
TCSI::CTraceArea& getTraceArea();

// An info line of the area (built only when the level is on).
void traceInfo(const std::string& text);

} // namespace LMSFum
