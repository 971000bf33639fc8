#pragma once

#include "trace/tcsi/ctracearea.h"

namespace EBYI {

// The trace area "EBYI" of the embroidery interface package.
TCSI::CTraceArea& getTraceArea();

} // namespace EBYI
