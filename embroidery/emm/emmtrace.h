#pragma once

#include "trace/tcsi/ctracearea.h"

namespace EMM {

// The trace area "EMM" of the embroidery-module link.
TCSI::CTraceArea& getTraceArea();

} // namespace EMM
