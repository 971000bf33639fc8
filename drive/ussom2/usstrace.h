#pragma once

namespace TCSI {
class CTraceArea;
}

namespace USS {

// The upper-shaft security's trace area "USS" (level warning).
TCSI::CTraceArea& getTraceArea();

} // namespace USS
