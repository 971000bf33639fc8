#pragma once

#include "trace/tcsi/ctracearea.h"

namespace EXMI {

// The trace area "EXMI" of the exception package.
TCSI::CTraceArea& getTraceArea();

} // namespace EXMI
