#pragma once

#include "trace/tcsi/ctracearea.h"

namespace NPXOM2 {

// The trace area "NPXOM2" of the needle position X.
TCSI::CTraceArea& getTraceArea();

} // namespace NPXOM2
