#pragma once

namespace TCSI {
class CTraceArea;
}

namespace UIF {

// The trace area "UIF" of the widget framework.
TCSI::CTraceArea& getTraceArea();

} // namespace UIF
