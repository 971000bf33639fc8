#pragma once

#include "trace/tcsi/ctracearea.h"

namespace PFPNG1 {

// The trace area "PFPNG1" of the presser-foot pressure component.
TCSI::CTraceArea& getTraceArea();

} // namespace PFPNG1
