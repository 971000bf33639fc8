#pragma once

#include "trace/tcsi/ctracearea.h"

#include <cstdint>
#include <string>

namespace PDOOM2 {

// The trace area "PDOOM2" of the power-down observer.
TCSI::CTraceArea& getTraceArea();
void trace(std::int32_t type, const std::string& text);

} // namespace PDOOM2
