#pragma once

#include "trace/tcsi/ctracearea.h"

#include <cstdint>
#include <string>

namespace VFM {

// The trace area "VFM" of the key-code map and its handlers.
TCSI::CTraceArea& getTraceArea();
void trace(std::int32_t type, const std::string& text);

} // namespace VFM
