#pragma once

#include "trace/tcsi/ctracearea.h"

namespace PFPControlNG1 {

// The trace area "PFPControlNG1" of the regulating control unit.
TCSI::CTraceArea& getTraceArea();

} // namespace PFPControlNG1
