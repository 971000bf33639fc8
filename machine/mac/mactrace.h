#pragma once

#include "trace/tcsi/ctracearea.h"

#include <cstdint>
#include <string>

namespace MAC {

// The trace area "MAC" of the machine controller.
TCSI::CTraceArea& getTraceArea();
void trace(std::int32_t type, const std::string& text);

} // namespace MAC
