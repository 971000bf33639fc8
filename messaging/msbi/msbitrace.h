#pragma once

#include "trace/tcsi/ctracearea.h"

namespace MSBI {

// The trace area "MSBI" of the bus interface package.
TCSI::CTraceArea& getTraceArea();

} // namespace MSBI
