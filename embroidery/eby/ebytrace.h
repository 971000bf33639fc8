#pragma once

#include "trace/tcsi/ctracearea.h"

namespace EBY {

// The trace area "EBY" of the embroidery manager.
TCSI::CTraceArea& getTraceArea();

} // namespace EBY
