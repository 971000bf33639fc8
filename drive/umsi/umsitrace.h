#pragma once

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace UMSI {

// The package's trace area "UMSI" (level warning).
TCSI::CTraceArea& getTraceArea();

void traceText(std::int32_t type, const std::string& text);

} // namespace UMSI
