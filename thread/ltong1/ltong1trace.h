#pragma once

#include "trace/tcsi/ctracearea.h"

#include <string>

namespace LTONG1 {

// The trace area "LTONG1" of the lower-thread observer.
TCSI::CTraceArea& getTraceArea();

// Whether the area writes lines of the level (the texts are built only then).
bool isTracing(std::int32_t level);
void trace(std::int32_t level, const std::string& text);

} // namespace LTONG1
