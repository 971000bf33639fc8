#pragma once

#include "trace/tcsi/tracetypes.h"

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace UCSWin32 {

// The module's trace area "UCSWin32".
TCSI::CTraceArea& getTraceArea();

// A line on the module's trace area when its level admits the type.
void traceText(std::int32_t type, const std::string& text);

} // namespace UCSWin32
