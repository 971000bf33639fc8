#pragma once

#include <string>

#include "trace/tcsi/tracetypes.h"

namespace TCSI {
class CTraceArea;
}

namespace BTIT {

// The trace area "BTIT" of the basic-types test.
TCSI::CTraceArea& getTraceArea();

// One line of text on "BTIT", when the area admits the type.
void traceLine(TCSI::ETraceType type, const std::string& text);

} // namespace BTIT
