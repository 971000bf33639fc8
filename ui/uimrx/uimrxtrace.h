#pragma once

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace UIMRX {

// The trace area "UIMRX" of the UI main module (level Warning at start).
TCSI::CTraceArea& getTraceArea();

// One line of text on the area, when it admits the type.
void traceText(std::int32_t type, const std::string& text);

} // namespace UIMRX
