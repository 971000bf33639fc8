#pragma once

#include "trace/tcsi/ctracearea.h"

#include <string>

namespace SERI {

// The trace area of the serialisation module.
TCSI::CTraceArea& getTraceArea();

// One line with one text on the "SERI" area, kind Default, when admitted.
void traceText(std::int32_t type, const std::string& text);

} // namespace SERI
