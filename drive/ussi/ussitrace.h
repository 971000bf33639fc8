#pragma once

namespace TCSI {
class CTraceArea;
}

namespace USSI {

// The package's trace area "USSI" (level warning).
TCSI::CTraceArea& getTraceArea();

} // namespace USSI
