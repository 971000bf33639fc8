#pragma once

namespace TCSI {
class CTraceArea;
}

namespace UICI {

// The trace area "UICI" of the UI's behaviours, applications and adapters.
TCSI::CTraceArea& getTraceArea();

} // namespace UICI
