#pragma once

#include <string>

#include "trace/tcsi/tracetypes.h"

namespace TCSI {
class CTraceArea;
}

namespace SYMI {

// The trace area "SYMI" of the lifecycle package.
TCSI::CTraceArea& getTraceArea();

// One line of text on "SYMI", when the area admits the type.
void traceSymi(TCSI::ETraceType type, TCSI::ETraceKind kind, const std::string& text);

} // namespace SYMI
