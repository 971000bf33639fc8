#pragma once

#include "trace/tcsi/ctracearea.h"

#include <cstdint>
#include <string>

namespace DSS {

// The trace area "DSS" of the display snapshot.
TCSI::CTraceArea& getTraceArea();

// One line of the type, when the area admits it.
void trace(std::int32_t type, const std::string& text);

} // namespace DSS
