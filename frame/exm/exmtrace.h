#pragma once

#include "trace/tcsi/ctracearea.h"

namespace EXM {

// The trace area "EXM" of the exception manager.
TCSI::CTraceArea& getTraceArea();

} // namespace EXM
