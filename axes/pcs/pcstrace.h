#pragma once

#include "trace/tcsi/ctracearea.h"

namespace PCS {

// The trace area "PCS" of the presser-foot pressure strategies.
TCSI::CTraceArea& getTraceArea();

} // namespace PCS
