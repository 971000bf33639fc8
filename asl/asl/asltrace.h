#pragma once

#include "trace/tcsi/ctracearea.h"

#include <cstdint>
#include <string>

namespace ASL {

// The trace area "ASL" of the stitch-regulator foot.
TCSI::CTraceArea& getTraceArea();
void trace(std::int32_t type, const std::string& text);
void info(const std::string& text);

} // namespace ASL
