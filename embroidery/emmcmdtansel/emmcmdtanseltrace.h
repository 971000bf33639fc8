#pragma once

#include "trace/tcsi/ctracearea.h"

#include <cstdint>
#include <string>

namespace EMMCmdTansel {

// The trace area "EMMCmdTansel" of the first module generation.
TCSI::CTraceArea& getTraceArea();
// The area "EMMCmdTansel_Test" of the items' CSV lines.
TCSI::CTraceArea& getTestTraceArea();

void traceText(std::int32_t type, const std::string& text);

} // namespace EMMCmdTansel
