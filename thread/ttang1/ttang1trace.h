#pragma once

#include "trace/tcsi/ctracearea.h"

namespace TTANG1 {

// The trace area "TTANG1" of the thread-tension adjustment.
TCSI::CTraceArea& getTraceArea();

} // namespace TTANG1
