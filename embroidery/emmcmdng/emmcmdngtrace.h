#pragma once

#include "trace/tcsi/ctracearea.h"

#include <cstdint>
#include <string>

namespace EMMCmdNG {

// The trace area "EMMCmdNG" of the next module generation's commands.
TCSI::CTraceArea& getTraceArea();

void traceText(std::int32_t type, const std::string& text);

} // namespace EMMCmdNG
