#pragma once

#include "trace/tcsi/tracetypes.h"

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace PFE {

// The emulator's trace area "PFE".
TCSI::CTraceArea& getTraceArea();
void traceText(std::int32_t type, const std::string& text);

} // namespace PFE
