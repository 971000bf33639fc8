#pragma once

#include "trace/tcsi/ctracearea.h"

namespace FFYOM2 {

// The trace area "FFYOM2" of the fabric feed Y.
TCSI::CTraceArea& getTraceArea();

} // namespace FFYOM2
