#pragma once

#include <string>

namespace TCSI {
class CTraceArea;
}

namespace USC {

// The module's area "USC" (level warning).
TCSI::CTraceArea& getTraceArea();

void traceInfo(const std::string& text);
void traceWarning(const std::string& text);
void traceError(const std::string& text);

} // namespace USC
