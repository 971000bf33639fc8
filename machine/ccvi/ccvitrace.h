#pragma once

#include "trace/tcsi/ctracearea.h"

namespace CCVI {

// The trace area "CCV" of the condition checks and their messages.
TCSI::CTraceArea& getTraceArea();

} // namespace CCVI
