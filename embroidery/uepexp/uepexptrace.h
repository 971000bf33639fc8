#pragma once

#include "trace/tcsi/ctracearea.h"

#include <string>

namespace UEPExp {

// The trace area of the design model.
TCSI::CTraceArea& getTraceArea();

// One line with one text on the "UEPExp" area, when admitted.
void traceText(std::int32_t type, const std::string& text);

} // namespace UEPExp
