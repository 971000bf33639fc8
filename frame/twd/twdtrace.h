#pragma once

#include <string>

#include "trace/tcsi/tracetypes.h"

namespace TCSI {
class CTraceArea;
}

namespace TWD {

// The trace area "TWD" of the thread watchdog.
TCSI::CTraceArea& getTraceArea();

// One line of text on "TWD", when the area admits the type.
void traceLine(TCSI::ETraceType type, const std::string& text);

} // namespace TWD
