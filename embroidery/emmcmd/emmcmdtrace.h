#pragma once

#include "trace/tcsi/ctracearea.h"

#include <cstdint>
#include <string>

namespace EMMCmd {

// The trace area "EMMCmd" of the module commands and the design driver.
TCSI::CTraceArea& getTraceArea();
// The area "EMMCmd_Test" of the items' CSV rows.
TCSI::CTraceArea& getTestTraceArea();

void traceText(std::int32_t type, const std::string& text);

} // namespace EMMCmd
