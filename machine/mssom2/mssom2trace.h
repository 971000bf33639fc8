#pragma once

#include "trace/tcsi/ctracearea.h"

#include <cstdint>
#include <string>

namespace MSSOM2 {

// The trace area "MSSOM2" of the manual speed sensor.
TCSI::CTraceArea& getTraceArea();
void trace(std::int32_t type, const std::string& text);

} // namespace MSSOM2
