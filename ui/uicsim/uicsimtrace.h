#pragma once

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace UICSim {

// The trace area "UICSim" of the simulator's control panel.
TCSI::CTraceArea& getTraceArea();

// One line of text on the area, when it admits the type.
void traceText(std::int32_t type, const std::string& text);

} // namespace UICSim
