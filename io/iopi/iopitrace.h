#pragma once

#include "trace/tcsi/tracetypes.h"

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace IOPI {

TCSI::CTraceArea& getTraceArea();

// The package's trace area "IOPI".
bool isTraceEnabled(std::int32_t type);
void traceText(std::int32_t type, const std::string& text);

} // namespace IOPI
