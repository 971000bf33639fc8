#pragma once

namespace TCSI {
class CTraceArea;
}

namespace SWCI {

// The trace area "SWCI" of the sewing controller's public package (level
// Warning at start).
TCSI::CTraceArea& getTraceArea();

} // namespace SWCI
