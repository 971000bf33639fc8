#pragma once

#include "trace/tcsi/ctracearea.h"

namespace TTANG1 {

// The trace area "TTANG1" of the thread-tension adjustment.
TCSI::CTraceArea& getTraceArea();
// One area per part of the dynamic tension: "TTANG1_" and the class name
// without its leading C.
TCSI::CTraceArea& getDynamicThreadTensionArea();
TCSI::CTraceArea& getDynamicFFXArea();
TCSI::CTraceArea& getDynamicNBCNPXArea();
TCSI::CTraceArea& getDynamicNBCFFXArea();

} // namespace TTANG1
