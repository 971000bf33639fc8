#pragma once

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace SWC {

// The trace area "SWC" of the sewing controller (level Warning at start).
TCSI::CTraceArea& getTraceArea();

// The area "SWC_Time" of the timed scopes (level Warning at start).
TCSI::CTraceArea& getTimeTraceArea();

// One line of text on the area, when it admits the type.
void traceText(std::int32_t type, const std::string& text);

} // namespace SWC
