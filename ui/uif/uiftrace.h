#pragma once

namespace TCSI {
class CTraceArea;
}

namespace UIF {

// The trace area "UIF" of the widget framework.
TCSI::CTraceArea& getTraceArea();

} // namespace UIF

#include <cstdint>
#include <string>

namespace UIF {

// One line of text in the area "UIF" when its level admits type.
void traceUIF(std::int32_t type, const std::string& text);

} // namespace UIF
