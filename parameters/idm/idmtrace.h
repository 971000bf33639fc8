#pragma once

#include "trace/tcsi/ctracearea.h"

#include <cstdint>
#include <string>

namespace IDM {

// The trace area "IDM" of the serial number.
TCSI::CTraceArea& getTraceArea();
void trace(std::int32_t type, const std::string& text);

} // namespace IDM
