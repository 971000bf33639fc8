#pragma once

#include <string>

namespace TCSI {
class CTraceArea;
}

namespace PARI {

// The parameter model's trace area "PARI".
TCSI::CTraceArea& getTraceArea();
// An Error line on it (nothing when its level is below).
void traceError(const std::string& text);

} // namespace PARI
