#pragma once

#include <string>

namespace TCSI {
class CTraceArea;
}

namespace SPDS {

// The protocol's trace area.
TCSI::CTraceArea& getTraceArea();
// An Error line on it (nothing when the level is below).
void traceError(const std::string& text);

} // namespace SPDS
